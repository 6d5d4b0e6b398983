// Draws the app's icons from the game's own emblem: icon-192.png and icon-512.png (the emblem on a clear
// background) and icon-maskable-512.png (on a full square of the emblem's colour, the emblem inside the
// central safe circle that launchers keep). Usage: icons OUTPUT_FOLDER
#include <cstdio>
#include <string>

#include "platform/media/Image.h"
#include "platform/media/UiSprites.h"

namespace {

// Straight-alpha "over" of src onto dst at (ox, oy).
void over(media::Image& dst, const media::Image& src, int ox, int oy) {
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            const media::Color s = src.at(x, y), d = dst.at(ox + x, oy + y);
            const float sa = s.a / 255.f, da = d.a / 255.f, oa = sa + da * (1 - sa);
            if (oa <= 0) continue;
            auto mix = [&](int sc, int dc) {
                return std::uint8_t((sc * sa + dc * da * (1 - sa)) / oa + 0.5f);
            };
            dst.set(ox + x, oy + y,
                    {mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), std::uint8_t(oa * 255 + 0.5f)});
        }
}

bool save(const media::Image& image, const std::string& path) {
    std::string error;
    if (media::savePng(image, path, &error)) return true;
    std::fprintf(stderr, "icons: cannot write %s: %s\n", path.c_str(), error.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: icons OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string out = argv[1];
    bool ok =
        save(media::emblem(192), out + "/icon-192.png") && save(media::emblem(512), out + "/icon-512.png");
    // Maskable: the safe zone is a circle of 40% of the size around the centre.
    media::Image maskable(512, 512);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) maskable.set(x, y, media::Color::hex(0x18202F));
    const int inner = 400;
    over(maskable, media::emblem(inner), (512 - inner) / 2, (512 - inner) / 2);
    ok = ok && save(maskable, out + "/icon-maskable-512.png");
    return ok ? 0 : 1;
}
