// testchart OUTPUT.bmp [WIDTH HEIGHT]: writes the sample test chart.
#include <cstdio>
#include <cstdlib>

#include "tools/testchart/chart.h"

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: testchart OUTPUT.bmp [WIDTH HEIGHT]\n");
        return 2;
    }
    // atoi gives 0 for text that is no number, which the range check then refuses.
    int w = argc == 4 ? std::atoi(argv[2]) : 640;
    int h = argc == 4 ? std::atoi(argv[3]) : 480;
    // The lower bound also keeps the grey ramp's divisor, width - 1, above zero.
    if (w < 16 || h < 16 || w > 32767 || h > 32767) {
        std::fprintf(stderr, "testchart: size out of range\n");
        return 2;
    }
    if (!ts::chart::WriteBmp24(ts::chart::DrawChart(w, h), argv[1])) {
        std::fprintf(stderr, "testchart: cannot write %s\n", argv[1]);
        // Exit code 1 means the file failed; 2 means bad arguments.
        return 1;
    }
    return 0;
}
