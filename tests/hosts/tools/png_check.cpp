// Checks screenshots for the host tests:
//   png_check nonblack FILE [MIN]      at least MIN (default 0.5) of the pixels are not black
//   png_check similar A B MAX          the same size, at most MAX of the pixels differ visibly
//   png_check same A B                 identical pixels
//   png_check different A B            the same size, not identical
// Prints what it measured; exit code 0 when the check holds, 1 when not, 2 on bad input.
#include "engine/render/Image.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

engine::Image* load(const char* path)
{
    engine::Image* image = engine::make<engine::Image>(path);
    if (!image) std::fprintf(stderr, "png_check: cannot read %s\n", path);
    return image;
}

// Share of pixels whose largest channel difference exceeds `tolerance`; -1 for different sizes.
double differingShare(const engine::Image& a, const engine::Image& b, int tolerance)
{
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight()) return -1;
    size_t differing = 0, pixels = size_t(a.getWidth()) * size_t(a.getHeight());
    const uint8_t* pa = a.getData();
    const uint8_t* pb = b.getData();
    for (size_t i = 0; i < pixels; ++i) {
        int d = 0;
        for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(pa[i * 4 + c]) - int(pb[i * 4 + c])));
        if (d > tolerance) ++differing;
    }
    return pixels ? double(differing) / double(pixels) : 0;
}

} // namespace

int check(int argc, char** argv);

int main(int argc, char** argv)
{
    int status = check(argc, argv);
    engine::FramePool::current().drain();
    return status;
}

int check(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "nonblack" && (argc >= 3 && argc <= 5)) {
        engine::Image* image = load(argv[2]);
        if (!image) return 2;
        double min = argc >= 4 ? std::atof(argv[3]) : 0.5;
        double max = argc == 5 ? std::atof(argv[4]) : 1.0;
        size_t lit = 0, pixels = size_t(image->getWidth()) * size_t(image->getHeight());
        for (size_t i = 0; i < pixels; ++i) {
            const uint8_t* p = image->getData() + i * 4;
            if (p[0] > 16 || p[1] > 16 || p[2] > 16) ++lit;
        }
        double share = pixels ? double(lit) / double(pixels) : 0;
        std::printf("%s: %dx%d, %.1f%% not black (want %.1f%% to %.1f%%)\n", argv[2], image->getWidth(),
                    image->getHeight(), share * 100, min * 100, max * 100);
        return share >= min && share <= max ? 0 : 1;
    }
    if ((mode == "similar" && argc == 5) || ((mode == "same" || mode == "different") && argc == 4)) {
        engine::Image* a = load(argv[2]);
        engine::Image* b = load(argv[3]);
        if (!a || !b) return 2;
        double share = differingShare(*a, *b, mode == "similar" ? 8 : 0);
        if (share < 0) {
            std::printf("%s and %s differ in size\n", argv[2], argv[3]);
            return 1;
        }
        std::printf("%s vs %s: %.3f%% of pixels differ\n", argv[2], argv[3], share * 100);
        if (mode == "same") return share == 0 ? 0 : 1;
        if (mode == "different") return share > 0 ? 0 : 1;
        return share <= std::atof(argv[4]) ? 0 : 1;
    }
    std::fprintf(stderr, "usage: png_check nonblack FILE [MIN [MAX]] | similar A B MAX | same A B | different A B\n");
    return 2;
}
