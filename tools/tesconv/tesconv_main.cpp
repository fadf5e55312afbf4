// tesconv: converts pictures in batches through the viewer's decoder
// libraries.
//   tesconv INPUT OUTPUT    decode INPUT, write OUTPUT (by its extension)
//   tesconv --info INPUT    print the size the decoder reports
// Paths are host paths. Errors print the result code and its message and
// exit with 1; a wrong command line exits with 2.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/kernel/file.h"
#include "platform/kernel/module.h"
#include "tools/tesconv/decoder_binding.h"
#include "tools/tesconv/output_formats.h"
#include "tools/tesconv/picture.h"

namespace {

namespace fs = std::filesystem;

constexpr char kProgramDrive = 'P';
constexpr const char* kIniPath = "P:\\TESVIEW.INI";

std::string ProgramDirectory()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path().string() : exe.parent_path().string();
}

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

bool ToDosPath(const std::string& host, std::string& dos)
{
    std::error_code ec;
    fs::path absolute = fs::absolute(host, ec);
    return !ec && ts::kernel::HostToDosPath(absolute.lexically_normal().string(), dos);
}

int Info(const DecoderBinding& decoder, const std::string& dosInput)
{
    DECODESIZE size{};
    if (std::int16_t r = decoder.decode(0, dosInput.c_str(), DECODE_INFO, &size))
        return Fail(r);
    std::printf("%dx%d\n", size.width, size.height);
    return 0;
}

// Writes beside the output and renames over it, so a failed write never
// destroys an older file of that name.
int Convert(const DecoderBinding& decoder, const std::string& dosInput, const std::string& output, PictureWriter write)
{
    Picture picture;
    if (std::int16_t r = DecodePicture(decoder.decode, dosInput.c_str(), picture))
        return Fail(r);
    const std::string temporary = output + ".tesconv-" + std::to_string(::getpid());
    std::int16_t r = write(picture, temporary);
    std::error_code ec;
    if (r == DEC_OK) fs::rename(temporary, output, ec);
    if (r != DEC_OK || ec) {
        fs::remove(temporary, ec);
        return Fail(r != DEC_OK ? r : DEC_DISK_FULL);
    }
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
    PictureWriter write = info ? nullptr : WriterFor(output);
    if (!info && write == nullptr) {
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
    int status = info ? Info(decoder, dosInput) : Convert(decoder, dosInput, output, write);
    UnbindDecoder(decoder);
    return status;
}
