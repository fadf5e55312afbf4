// The SDL2 backend: a resizable host window showing the virtual screen,
// scaled by whole numbers when the window is larger; the host's mouse,
// keyboard (with key repeat), text input (UTF-8 turned into code page 932,
// so Japanese arrives as double-byte WM_CHAR pairs) and dropped files become
// the session's input; text on the clipboard goes both ways, and on X11
// pictures too (x11_clipboard.h). Time is the real clock. The cursor is drawn over the
// presented picture only, never into the screen the programs read.
#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/sdl_keys.h"
#include "platform/backend/x11_clipboard.h"
#include "platform/gdi/surface_dc.h"
#include "platform/harness/script.h"
#include "platform/kernel/kernel.h"
#include "platform/user/clipboard.h"
#include "platform/user/system.h"

namespace ts::backend {

namespace {

// The host clipboard for text. A program's text is handed to the host from
// the system thread (the callback runs on the program's); text the host got
// from elsewhere goes on the session clipboard as another program's.
struct HostClipboardText {
    std::string pending;  // code page 932, for the host
    bool hasPending = false;
    // Also holds the text last taken from the host. PullFromHost compares against it, so text we
    // handed out does not come back as another program's.
    std::string lastSet;  // UTF-8, as we gave it to the host
};

HostClipboardText& Clip()
{
    static HostClipboardText c;
    return c;
}

// Only stores the text; the SDL call waits until RunSdl reaches PushToHost on its own thread. A
// second copy before then replaces the first.
void ProgramPutText(const std::string& sjis)
{
    Clip().pending = sjis;
    Clip().hasPending = true;
}

// Pictures go through X11 of our own (SDL2 exchanges text only).
struct HostClipboardPicture {
    bool x11 = false;
    std::vector<std::uint8_t> pending; // a packed DIB for the host
    bool hasPending = false;
    std::vector<std::uint8_t> lastPulled;
};

HostClipboardPicture& Picture()
{
    static HostClipboardPicture p;
    return p;
}

void ProgramPutPicture(const std::vector<std::uint8_t>& dib)
{
    Picture().pending = dib;
    Picture().hasPending = true;
}

void PushPictureToHost()
{
    if (!Picture().hasPending) return;
    Picture().hasPending = false;
    x11clip::Offer(Picture().pending);
    Picture().pending.clear();
}

// Coming back to our window: a picture another host program copied
// meanwhile is put on the session's clipboard as another program's.
void PullPictureFromHost()
{
    std::vector<std::uint8_t> dib;
    bool got = Picture().x11 && x11clip::Fetch(dib);
    if (!got || dib == Picture().lastPulled) return;
    Picture().lastPulled = dib;
    user::PutClipboardBytes(CF_DIB, dib);
}

void StartHostPictures(SDL_Window* window)
{
    Picture() = HostClipboardPicture{};
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        Picture().x11 = x11clip::Start(static_cast<unsigned long>(info.info.x11.window));
}

void PushToHost()
{
    if (Picture().x11) PushPictureToHost();
    if (!Clip().hasPending) return;
    Clip().hasPending = false;
    std::string utf8;
    text::SjisToUtf8(Clip().pending, utf8);
    Clip().lastSet = utf8;
    SDL_SetClipboardText(utf8.c_str());
}

void PullFromHost()
{
    if (!SDL_HasClipboardText()) return;
    char* t = SDL_GetClipboardText();
    if (!t) return;
    std::string utf8 = t;
    SDL_free(t);
    if (utf8.empty() || utf8 == Clip().lastSet) return;
    Clip().lastSet = utf8;
    std::string sjis;
    text::Utf8ToSjis(utf8, sjis);
    user::PutClipboardBytes(CF_TEXT, std::vector<std::uint8_t>(sjis.begin(), sjis.end()));
}

// `rgb` is rebuilt for each frame. `dest` and `scale` are set by Layout and read by ToScreen, so
// mouse points are mapped with the placement last presented.
struct Presenter {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::vector<std::uint8_t> rgb;
    int width = 0, height = 0;
    SDL_Rect dest{};
    double scale = 1;
};

// Centres the picture and picks its scale. A 1024 x 768 screen in 2560 x 1600 pixels gets scale 2
// and a 2048 x 1536 picture at (256, 32). In 512 x 600 it does not fit, so the fractional scale
// 0.5 gives 512 x 384 at (0, 108).
void Layout(Presenter& p)
{
    int ww = 0, wh = 0;
    SDL_GetRendererOutputSize(p.renderer, &ww, &wh);
    int s = std::max(1, std::min(ww / p.width, wh / p.height));
    if (ww >= p.width && wh >= p.height) {
        p.scale = s;
    } else {
        p.scale = std::min(static_cast<double>(ww) / p.width, static_cast<double>(wh) / p.height);
    }
    int dw = static_cast<int>(p.width * p.scale), dh = static_cast<int>(p.height * p.scale);
    p.dest = {(ww - dw) / 2, (wh - dh) / 2, dw, dh};
}

// The screen as RGB bytes, through the system palette for indexed depths.
void Convert(Presenter& p)
{
    const gdi::Surface& s = gdi::Screen();
    p.rgb.resize(static_cast<std::size_t>(s.width) * s.height * 3);
    std::uint8_t* out = p.rgb.data();
    for (int y = 0; y < s.height; ++y) {
        const std::uint8_t* row = s.row(y);
        if (s.bitsPerPixel == 24) {
            for (int x = 0; x < s.width; ++x, out += 3) {
                // The surface keeps blue first; the texture wants red first.
                out[0] = row[x * 3 + 2];
                out[1] = row[x * 3 + 1];
                out[2] = row[x * 3];
            }
            continue;
        }
        const gdi::Palette* pal = s.palette.get();
        for (int x = 0; x < s.width; ++x, out += 3) {
            // At 4 bits the even pixel is the high half of the byte: 0x3A gives index 3 for x = 0
            // and 10 for x = 1.
            unsigned index = s.bitsPerPixel == 8 ? row[x] : (x & 1) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4);
            // With no palette, or an index past its end, the pixel takes a default Rgb instead of
            // reading out of bounds.
            gdi::Rgb c = pal && index < pal->size() ? (*pal)[index] : gdi::Rgb{};
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
        }
    }
}

// Draws into `rgb`, which Convert refills for each frame, so the old cursor never needs erasing.
void DrawCursor(Presenter& p)
{
    user::CursorPicture c;
    if (!user::CurrentCursorPicture(c)) return;
    POINT at;
    GetCursorPos(&at);
    for (int j = 0; j < c.height; ++j) {
        // The hot spot, not the corner, lies on the cursor position. At x = 0 with hotX = 4 the
        // first four columns fall at -4 to -1 and are skipped.
        int y = at.y - c.hotY + j;
        if (y < 0 || y >= p.height) continue;
        for (int i = 0; i < c.width; ++i) {
            int x = at.x - c.hotX + i;
            if (x < 0 || x >= p.width) continue;
            std::size_t k = static_cast<std::size_t>(j * c.width + i);
            std::uint8_t* px = &p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3];
            std::uint32_t v = c.xorColor[k];
            std::uint8_t r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
            // Where the mask is set the colour is XORed in: black leaves the screen pixel as it
            // was, white inverts it. Where it is clear the colour replaces the pixel.
            if (c.andMask[k]) {
                px[0] ^= r;
                px[1] ^= g;
                px[2] ^= b;
            } else {
                px[0] = r;
                px[1] = g;
                px[2] = b;
            }
        }
    }
}

// Convert must come before DrawCursor, since it overwrites the whole buffer. Layout runs for each
// frame, so a resized window needs no event handling of its own.
void Present(Presenter& p)
{
    Convert(p);
    DrawCursor(p);
    SDL_UpdateTexture(p.texture, nullptr, p.rgb.data(), p.width * 3);
    SDL_SetRenderDrawColor(p.renderer, 0, 0, 0, 255);
    SDL_RenderClear(p.renderer);
    Layout(p);
    SDL_RenderCopy(p.renderer, p.texture, nullptr, &p.dest);
    SDL_RenderPresent(p.renderer);
}

// Undoes Layout: with scale 2 and the picture at (256, 32), renderer pixel (300, 40) becomes
// screen point (22, 4). Points on the black border or outside the window are clamped to the
// nearest edge pixel.
bool ToScreen(const Presenter& p, int wx, int wy, int& x, int& y)
{
    // Window points are in window units; the renderer may use more pixels.
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(p.window, &ww, &wh);
    SDL_GetRendererOutputSize(p.renderer, &ow, &oh);
    double fx = ww ? static_cast<double>(ow) / ww : 1, fy = wh ? static_cast<double>(oh) / wh : 1;
    double px = wx * fx - p.dest.x, py = wy * fy - p.dest.y;
    x = std::clamp(static_cast<int>(px / p.scale), 0, p.width - 1);
    y = std::clamp(static_cast<int>(py / p.scale), 0, p.height - 1);
    return true;
}

void TypeUtf8(const char* text)
{
    std::string sjis;
    text::Utf8ToSjis(text, sjis);
    // A double-byte character goes in as two calls, lead byte first. The unsigned type keeps bytes
    // from 0x80 up from turning negative.
    for (unsigned char c : sjis) user::InjectChar(c);
}

bool HandleEvent(Presenter& p, const SDL_Event& e, bool& quit)
{
    int x = 0, y = 0;
    switch (e.type) {
    case SDL_QUIT: quit = true; return true;
    case SDL_MOUSEMOTION:
        ToScreen(p, e.motion.x, e.motion.y, x, y);
        user::InjectMouseMove(x, y);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        ToScreen(p, e.button.x, e.button.y, x, y);
        user::InjectMouseMove(x, y);
        user::Button b = e.button.button == SDL_BUTTON_RIGHT    ? user::Button::Right
                         : e.button.button == SDL_BUTTON_MIDDLE ? user::Button::Middle
                                                                : user::Button::Left;
        user::InjectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
        // Drags keep their mouse outside the host window too.
        SDL_CaptureMouse(SDL_GetMouseState(nullptr, nullptr) ? SDL_TRUE : SDL_FALSE);
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        int vk = VirtualKeyOf(e.key.keysym.sym, e.key.keysym.scancode);
        if (vk) user::InjectKey(vk, e.type == SDL_KEYDOWN, ScanCodeOf(e.key.keysym.scancode));
        return true;
    }
    case SDL_TEXTINPUT: TypeUtf8(e.text.text); return true;
    case SDL_DROPFILE: {
        std::string dos;
        if (e.drop.file && kernel::HostToDosPath(e.drop.file, dos)) {
            POINT at;
            GetCursorPos(&at);
            user::InjectDrop({dos}, at.x, at.y);
        }
        SDL_free(e.drop.file);
        return true;
    }
    case SDL_CLIPBOARDUPDATE: PullFromHost(); return false;
    case SDL_WINDOWEVENT:
        // The user went to another host program, or came back.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) user::HostActivation(false);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            PullPictureFromHost();
            user::HostActivation(true);
        }
        return true;
    default: return false;
    }
}

// Posts the request to top-level windows only. The programs handle it when they next run, so they
// can still ask the user or refuse.
void CloseEverything()
{
    for (const user::WindowInfo& w : user::WindowTree())
        if (w.depth == 0) PostMessage(w.hwnd, WM_CLOSE, 0, 0);
}

// The screen as PNG when a file is asked for: 0, or 1 when it cannot be written.
int WriteScreenshot(const std::string& path)
{
    if (path.empty() || gdi::WritePng(gdi::Screen(), path)) return 0;
    std::fprintf(stderr, "cannot write '%s'\n", path.c_str());
    return 1;
}

} // namespace

int RunSdl(const RunOptions& o)
{
    harness::Script script;
    std::string error;
    if (!o.scriptPath.empty() && !script.Load(o.scriptPath, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    const bool scripted = !o.scriptPath.empty();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 2;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    Presenter p;
    p.width = o.width;
    p.height = o.height;
    p.window = SDL_CreateWindow("Tessera", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, o.width, o.height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (p.window) p.renderer = SDL_CreateRenderer(p.window, -1, 0);
    if (p.window && !p.renderer) p.renderer = SDL_CreateRenderer(p.window, -1, SDL_RENDERER_SOFTWARE);
    if (p.renderer) p.texture = SDL_CreateTexture(p.renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, o.width, o.height);
    if (!p.texture || !gdi::InitScreen(o.width, o.height, o.depth)) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        SDL_Quit();
        return 2;
    }
    SDL_ShowCursor(SDL_DISABLE);
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    SDL_StartTextInput();
    user::StartWindowSystem();
    user::SetHostTextInput(true);
    Clip() = HostClipboardText{};
    user::HostClipboard host;
    host.textChanged = &ProgramPutText;
    StartHostPictures(p.window);
    if (Picture().x11) host.pictureChanged = &ProgramPutPicture;
    user::SetHostClipboard(host);
    PullFromHost();
    int code = 0;
    if (kernel::StartProgram(o.commandLine, o.cmdShow) < 32) {
        std::fprintf(stderr, "cannot start '%s'\n", o.commandLine.c_str());
        code = 1;
    }
    bool quit = false, changed = true, shotTaken = false;
    Uint32 lastPresent = 0, quitAt = 0;
    while (code == 0 && kernel::LiveTaskCount() > 0) {
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 5)) {
            do changed |= HandleEvent(p, e, quit);
            while (SDL_PollEvent(&e));
        }
        if (quit && !quitAt) {
            CloseEverything();
            quitAt = SDL_GetTicks();
        }
        if (quitAt && SDL_GetTicks() - quitAt > 2000) break;
        bool settled = kernel::RunUntilIdle(20000);
        PushToHost();
        if (Picture().x11) x11clip::Pump();
        Uint32 now = SDL_GetTicks();
        if (now - lastPresent >= 16) {
            Present(p);
            lastPresent = now;
        }
        if (settled && scripted) {
            // One action per settled pass, shown on the host window between them.
            if (!script.Done()) {
                if (!script.RunNext(error)) {
                    std::fprintf(stderr, "%s\n", error.c_str());
                    code = 2;
                }
                changed = true;
                continue;
            }
            Present(p);
            code = WriteScreenshot(o.screenshotPath);
            shotTaken = true;
            break;
        }
        if (settled && changed && !o.screenshotPath.empty()) {
            gdi::WritePng(gdi::Screen(), o.screenshotPath);
            changed = false;
        }
    }
    // The program ended before its script did (File Exit in the script): the
    // rest of it runs and the screen is written, as a headless run ends.
    if (scripted && code == 0 && !shotTaken) {
        while (!script.Done())
            if (!script.RunNext(error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                code = 2;
            }
        if (code == 0) code = WriteScreenshot(o.screenshotPath);
    }
    user::SetHostTextInput(false);
    user::SetHostClipboard(user::HostClipboard{});
    if (Picture().x11) x11clip::Stop();
    user::EndRemainingTasks();
    user::StopWindowSystem();
    SDL_StopTextInput();
    SDL_DestroyTexture(p.texture);
    SDL_DestroyRenderer(p.renderer);
    SDL_DestroyWindow(p.window);
    SDL_Quit();
    return code;
}

} // namespace ts::backend
