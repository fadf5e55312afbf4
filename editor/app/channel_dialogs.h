// The Channel menu's dialogs: merge ("MERGE"), the alpha channel's source
// ("SELALPHA") and the calculations ("ChannelCalc" and its three kin). They
// list documents by caption; what the user chose comes back as captions.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/owl/dialog.h"

struct TMergeData {
    std::vector<std::string> greys; // the grey documents' captions
    int mode = 0; // 0 RGB, 1 CMYK, 2 HSL, 3 HSB
    std::string source[4];
};

struct TAlphaData {
    std::vector<std::string> greys;
    std::string source;
};

struct TCalcData {
    std::vector<std::string> documents, greys;
    // The mode of a listed document, for its channel list.
    std::function<int(const std::string&)> modeOf;
    std::string operand[2], mask;
    int channel[2] = {};
    int value = 0; // offset (add, subtract) or percentage (blend)
    double scale = 1.0; // add, subtract
};

class TMergeDialog : public TDialog {
public:
    TMergeDialog(TWindowsObject* parent, TMergeData* data, TModule* module = nullptr);
    void SetupWindow() override;
    void Ok(TMessage& msg) override;

protected:
    void WMCommand(TMessage& msg) override;

private:
    void ShowMode(int mode);
    TMergeData* data_;
};

class TAlphaDialog : public TDialog {
public:
    TAlphaDialog(TWindowsObject* parent, TAlphaData* data, TModule* module = nullptr);
    void SetupWindow() override;
    void Ok(TMessage& msg) override;

private:
    TAlphaData* data_;
};

// kind: 1 "ChannelCalc", 2 with scale and offset, 3 with a percentage, 4
// with a mask.
class TCalcDialog : public TDialog {
public:
    TCalcDialog(
        TWindowsObject* parent, int kind, const std::string& caption, TCalcData* data, TModule* module = nullptr);
    void SetupWindow() override;
    void Ok(TMessage& msg) override;

protected:
    void WMCommand(TMessage& msg) override;

private:
    void FillChannels(int documentCombo, int channelCombo);
    int kind_;
    std::string caption_;
    TCalcData* data_;
};
