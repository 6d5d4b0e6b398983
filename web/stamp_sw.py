#!/usr/bin/env python3
"""Writes SITE/sw.js from the template: the list of the site's files and a version hashed from them."""
import hashlib
import json
import os
import sys

template, site = sys.argv[1], sys.argv[2]
files = sorted(f for f in os.listdir(site) if os.path.isfile(os.path.join(site, f)) and f != "sw.js"
               and not f.endswith((".gz", ".br")))
digest = hashlib.sha256()
for name in files:
    digest.update(name.encode())
    with open(os.path.join(site, name), "rb") as f:
        digest.update(f.read())
urls = ["./"] + [f for f in files if f != "index.html"] + ["index.html"]
text = open(template).read().replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(urls))
with open(os.path.join(site, "sw.js"), "w") as out:
    out.write(text)
