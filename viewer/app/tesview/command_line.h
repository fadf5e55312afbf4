// The viewer's command line: a picture file, or a region of a picture that
// another viewer holds in the image store, and the album and position
// options.
#pragma once

#include <cstdint>
#include <string>

namespace tesview {

struct CommandLine {
    std::string fileName;      // as given (upper case), "" when none
    bool album = false;        // /C
    bool hasX = false, hasY = false;
    int x = 0, y = 0;          // /X n, /Y n
    bool hasRegion = false;    // /h,x,y,w,h
    int regionNumbers = 0;     // how many of the five numbers were given
    long region[5] = {-1, 0, 0, 0, 0};  // handle, x, y, width, height
};

// The whole line is upper-cased first (double-byte characters left alone);
// items are separated by blanks or tabs. "/C", "/X n", "/Y n" (blanks, ","
// and "=" may come before the number), "/" and a digit starts the region
// (five numbers separated by "," or blanks), any other "/" word is skipped,
// anything else is the file name (in double quotes it may hold blanks).
CommandLine ParseCommandLine(const char* line);

// A region hand-over is usable when all five numbers were given, the handle
// is not negative, the origin is not negative and the size is 1..32767.
bool RegionIsUsable(const CommandLine& c);

// The text after the last "." of the name part ("" without one).
std::string FileExtension(const std::string& path);
// The name part after the last "\", "/" or ":" (double-byte safe).
std::string BareFileName(const std::string& path);

} // namespace tesview
