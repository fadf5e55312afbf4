// tesconv: converts pictures in batches through the viewer's decoder
// libraries (and its own reader of PPM and PGM files).
//   tesconv INPUT OUTPUT    decode INPUT, write OUTPUT (by its extension)
//   tesconv --info INPUT    print the size the decoder reports
// Paths are host paths. Errors print the result code and its message and
// exit with 1; a wrong command line exits with 2.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/kernel/file.h"
#include "platform/kernel/module.h"
#include "tools/tesconv/conversions.h"
#include "tools/tesconv/decoder_binding.h"
#include "tools/tesconv/output_formats.h"

namespace {

constexpr char kProgramDrive = 'P';
constexpr const char* kIniPath = "P:\\TESVIEW.INI";

// The build's program directory, whose plug-ins and tesview.ini convert.
std::string ProgramDirectory() { return TS_PROGRAM_DIR; }

// The English half of a result's message, or "" for codes without one.
std::string EnglishMessage(std::int16_t code)
{
    const char* message = DecodeResultMessage(code);
    const char* english = message ? std::strchr(message, '\x01') : nullptr;
    return english ? english + 1 : "";
}

int Fail(std::int16_t code)
{
    std::fprintf(stderr, "tesconv: error %d: %s\n", code, EnglishMessage(code).c_str());
    return 1;
}

int Usage()
{
    std::fprintf(stderr, "usage: tesconv INPUT OUTPUT   (OUTPUT: %s)\n       tesconv --info INPUT\n",
                 KnownOutputExtensions().c_str());
    return 2;
}

// Relative paths start from the host's current folder; "." and ".." fold.
bool ToDosPath(const std::string& host, std::string& dos)
{
    return !host.empty() && ts::kernel::HostToDosPath(host, dos);
}

// What is wrong with the output file, from the platform's DOS error.
int FailOutput(const std::string& output, const std::string& dosOutput, int dosError)
{
    BYTE attributes = 0;
    const bool folder = DosGetAttributes(dosOutput.c_str(), &attributes) == 0 && (attributes & FA_DIREC);
    const char* what = folder               ? "is a folder"
        : dosError == DOSERR_ACCESS_DENIED  ? "is read-only or not a file: access denied"
        : dosError == DOSERR_PATH_NOT_FOUND ? "its folder does not exist"
        : dosError == DOSERR_INVALID_DRIVE  ? "not a path the platform can reach"
                                            : "cannot be replaced";
    std::fprintf(stderr, "tesconv: %s: %s (DOS error %d)\n", output.c_str(), what, dosError);
    return 1;
}

// "out.ppm.tesconv-1234", then "out.ppm.tesconv-1234-1" and on.
std::string TesconvTemporaryName(const std::string& targetName, int attempt)
{
    if (attempt >= 100) return {};
    std::string name = targetName + ".tesconv-" + std::to_string(::getpid());
    return attempt == 0 ? name : name + "-" + std::to_string(attempt);
}

int Info(const DecoderBinding& decoder, const std::string& dosInput)
{
    DECODESIZE size{};
    if (std::int16_t r = decoder.decode(0, dosInput.c_str(), DECODE_INFO, &size))
        return Fail(r);
    std::printf("%dx%d\n", size.width, size.height);
    return 0;
}

// Writes beside the output and puts the copy in its place only when it is
// whole, so a failed write never destroys an older file of that name.
int Convert(
    const DecoderBinding& decoder, const std::string& dosInput, const std::string& output, const OutputWriter& writer)
{
    std::string dosOutput;
    if (!ToDosPath(output, dosOutput)) return FailOutput(output, "", DOSERR_INVALID_DRIVE);
    // A target that cannot be replaced is refused before the decode.
    if (int e = ts::kernel::CheckReplaceable(dosOutput)) return FailOutput(output, dosOutput, e);
    std::string temporary;
    const HFILE reserved = ts::kernel::CreateTemporaryBeside(dosOutput, TesconvTemporaryName, temporary);
    if (reserved == HFILE_ERROR) return Fail(DEC_OPEN_FAILED);
    _lclose(reserved);
    if (std::int16_t r = ConvertPicture(decoder.decode, decoder.decodeRows, dosInput, writer, temporary)) {
        ts::kernel::DiscardTemporary(temporary);
        return Fail(r);
    }
    if (int e = ts::kernel::CommitReplacement(temporary, dosOutput)) return FailOutput(output, dosOutput, e);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bool info = argc == 3 && std::strcmp(argv[1], "--info") == 0;
    if (!info && (argc != 3 || argv[1][0] == '-'))
        return Usage();
    const std::string input = argv[info ? 2 : 1];
    const std::string output = info ? "" : argv[2];
    const OutputWriter writer = info ? OutputWriter{} : WriterFor(output);
    if (!info && !writer) {
        std::fprintf(stderr, "tesconv: cannot write %s (known: %s)\n", output.c_str(), KnownOutputExtensions().c_str());
        return 2;
    }

    const std::string programDir = ProgramDirectory();
    ts::kernel::SetProgramDirectory(programDir);
    ts::kernel::MapDrive(kProgramDrive, programDir);
    ts::kernel::MapDrive('Z', "/");
    std::string dosInput;
    if (!ToDosPath(input, dosInput))
        return Fail(DEC_OPEN_FAILED);

    DecoderBinding decoder;
    if (!BindDecoder(dosInput, kIniPath, decoder)) {
        std::fprintf(stderr, "tesconv: %s: %s\n", input.c_str(), decoder.error.c_str());
        return 1;
    }
    int status = info ? Info(decoder, dosInput) : Convert(decoder, dosInput, output, writer);
    UnbindDecoder(decoder);
    return status;
}
