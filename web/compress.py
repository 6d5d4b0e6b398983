#!/usr/bin/env python3
"""Writes NAME.gz and NAME.br beside each of the site's larger files, for servers that send a stored
encoding by the browser's Accept-Encoding. Usage: compress.py SITE BROTLI_COMMAND"""
import gzip
import os
import subprocess
import sys

site, brotli = sys.argv[1], sys.argv[2]
for name in sorted(os.listdir(site)):
    path = os.path.join(site, name)
    if not os.path.isfile(path) or name.endswith((".gz", ".br", ".png")) or os.path.getsize(path) < 1024:
        continue
    with open(path, "rb") as f:
        data = f.read()
    # mtime 0: the same site gives the same bytes
    with open(path + ".gz", "wb") as out:
        out.write(gzip.compress(data, compresslevel=9, mtime=0))
    subprocess.run([brotli, "--force", "--best", "--output=" + path + ".br", path], check=True)
