// The six tone dialogs of the Image menu. Each fills the records the
// command hands it (through the frame's pDlgData) and ends with IDOK; the
// command then runs the pixel operation.
#pragma once

#include <cstdint>

#include "editor/core/tone_records.h"
#include "platform/owl/dialog.h"

// The level and density-gradation dialogs' data: the picture's mode, the five
// channels' histograms (levels only; null for the gradation) and records.
struct TToneDialogData {
    WORD wMode = 0;
    HISTDATA* hist[5] = {};
    MAPDATA* map[5] = {};
};

// The tone map's data: the mode and the five 256-entry tables.
struct TMapDialogData {
    WORD wMode = 0;
    BYTE* table[5] = {};
};

// Hue and saturation: the mode and the seven colour ranges' records (ALL,
// R, Y, G, C, B, M).
struct THueSatDialogData {
    WORD wMode = 0;
    HUESAT* range[7] = {};
};

// Brightness and contrast, each -100..100.
struct TBrightnessData {
    int brightness = 0, contrast = 0;
};

// The colour balance: v[tone range][row] for shadows, mid-tones and
// highlights and the rows C-R, M-G, Y-B, each -100..100.
struct TColorBalanceData {
    int v[3][3] = {};
};

// What the channel dialogs share: the radio buttons 201 ("All") to 205.
class TChannelDialog : public TDialog {
public:
    TChannelDialog(TWindowsObject* parent, const char* resource, int mode, TModule* module);

protected:
    // Labels and shows the radios for the mode; the level dialog offers
    // channels for RGB and CMYK only.
    void SetupChannels(bool levels);
    void WMCommand(TMessage& msg) override;
    // A radio was chosen: index 0 ("All") to 4.
    virtual void ChannelChosen(int index) = 0;
    // The file buttons.
    virtual void ButtonPressed(int id) {}
    int mode_ = 0;
    int current_ = 0;
};

class TLevelDialog : public TChannelDialog {
public:
    TLevelDialog(TWindowsObject* parent, TToneDialogData* data, TModule* module = nullptr);
    void SetupWindow() override;
    void Ok(TMessage& msg) override;
    void WMVScroll(TMessage& msg);
    DECLARE_RESPONSE_TABLE(TLevelDialog);

protected:
    void WMCommand(TMessage& msg) override;
    void ChannelChosen(int index) override;
    void ButtonPressed(int id) override;

private:
    void Show(int k);
    void Store(int k);
    void StoreAll();
    TToneDialogData* data_;
    bool selected_[5] = {};
    bool setting_ = false;
};

class TGradationDialog : public TChannelDialog {
public:
    TGradationDialog(TWindowsObject* parent, TToneDialogData* data, TModule* module = nullptr);
    void SetupWindow() override;
    void Ok(TMessage& msg) override;

protected:
    void WMCommand(TMessage& msg) override;
    void ChannelChosen(int index) override;
    void ButtonPressed(int id) override;

private:
    void Show(int k);
    void Store(int k);
    void StoreAll();
    TToneDialogData* data_;
};

// Scroll bars with signed edits beside them (brightness and contrast, the
// colour balance, hue and saturation): the bar and its edit follow each
// other, and a value typed outside the bar's range is written back clamped.
class TSliderDialog : public TDialog {
public:
    struct Row {
        int bar, edit, low, high;
    };
    TSliderDialog(TWindowsObject* parent, const char* resource, TModule* module);
    void WMHScroll(TMessage& msg);
    DECLARE_RESPONSE_TABLE(TSliderDialog);

protected:
    void SetupRows(const Row* rows, int count);
    void SetRange(int row, int low, int high);
    int Value(int row);
    void SetValue(int row, int value);
    void WMCommand(TMessage& msg) override;
    Row rows_[3]{};
    int count_ = 0;
    int clampEdit_ = 0; // the edit command 100 rewrites
};

class TBrightnessDialog : public TSliderDialog {
public:
    TBrightnessDialog(TWindowsObject* parent, TBrightnessData* data, TModule* module = nullptr);
    void SetupWindow() override;
    void Ok(TMessage& msg) override;

private:
    TBrightnessData* data_;
};

class TColorBalanceDialog : public TSliderDialog {
public:
    TColorBalanceDialog(TWindowsObject* parent, TColorBalanceData* data, TModule* module = nullptr);
    void SetupWindow() override;
    void Ok(TMessage& msg) override;

protected:
    void WMCommand(TMessage& msg) override;

private:
    void Show(int t);
    void Store(int t);
    TColorBalanceData* data_;
    int current_ = 0;
};

class THueSatDialog : public TSliderDialog {
public:
    THueSatDialog(TWindowsObject* parent, THueSatDialogData* data, TModule* module = nullptr);
    void SetupWindow() override;
    void Ok(TMessage& msg) override;

protected:
    void WMCommand(TMessage& msg) override;

private:
    void Show(int r);
    void Store(int r);
    THueSatDialogData* data_;
    int current_ = 0;
};

class TMapDialog : public TChannelDialog {
public:
    TMapDialog(TWindowsObject* parent, TMapDialogData* data, TModule* module = nullptr);
    void SetupWindow() override;
    void Ok(TMessage& msg) override;
    void WMMouseMove(TMessage& msg);
    DECLARE_RESPONSE_TABLE(TMapDialog);

protected:
    void ChannelChosen(int index) override;
    void ButtonPressed(int id) override;

private:
    void Show(int k);
    TMapDialogData* data_;
};
