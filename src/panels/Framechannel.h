#pragma once

#include <QWidget>

#include <array>

#include "model/KelvoChannel.h"

class TPropertyGrid;
class TPropertyGridRow;

// The settings of one output channel: output, mode and the sine's frequency, level and phase.
// Output and mode reach the channel at once; the sine rows only through ApplySineIfOpen.
class TfrmChannelFrame : public QWidget {
    Q_OBJECT
public:
    // Position in the mode list -> channel mode. "Модуляция ЦВС" and "xySK" share one mode.
    static constexpr std::array<int, 7> ModeOfIndex{
        Vo::cmSine, Vo::cmTuning, Vo::cmExtModulation, Vo::cmIntModulation,
        Vo::cmDDSModulation, Vo::cmLFM, Vo::cmDDSModulation};

    TfrmChannelFrame(QWidget* owner, Vo::TKelvoChannel* channel);
    ~TfrmChannelFrame() override;

    // Channel mode -> position in the mode list; the DDS modulation's keying picks between
    // "Модуляция ЦВС" and "xySK".
    static int IndexOfMode(const Vo::TKelvoChannel& channel);

    void ShowModeAndOutput();
    void ApplySineIfOpen();
    void ShowSineIfOpen();

    TPropertyGrid* Grid() const { return vGrid; }
    int Number() const { return FNumber; }

private:
    void BuildRows();
    void SetChannelStyle();
    void ShowChannel();
    void ApplyModeAndOutput();
    void ApplySineParams();
    void ShowSineParams();
    void vgerChOpenEditPropertiesEditValueChanged(TPropertyGridRow* row);

    Vo::TKelvoChannel* FGenChannel; // not owned; outlives the panel
    int FNumber = 0;
    TPropertyGrid* vGrid;
    TPropertyGridRow* vgerChOpen = nullptr;
    TPropertyGridRow* vgerChMode = nullptr;
    TPropertyGridRow* vgerSinF = nullptr;
    TPropertyGridRow* vgerSinA = nullptr;
    TPropertyGridRow* vgerSinPh = nullptr;
};
