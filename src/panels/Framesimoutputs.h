#pragma once

#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

class QLabel;
class QTreeWidget;

namespace Vo::Sim {
class TSimInstrument;
struct TSimChannelState;
} // namespace Vo::Sim

// "Имитатор: выходы": what the simulated instrument's outputs are doing, read back from the
// frames it decoded, one column per channel, and the last fault it found in the stream. It only
// shows; the window refreshes it when the generator reports a change.
class TfrmSimOutputsFrame : public QWidget {
    Q_OBJECT
public:
    using TLines = std::vector<std::pair<QString, QString>>;

    TfrmSimOutputsFrame(QWidget* owner, const Vo::Sim::TSimInstrument& instrument);

    void Refresh();

    // Caption and value of each line shown for one channel (1 A, 2 B).
    static TLines DescribeChannel(const Vo::Sim::TSimInstrument& instrument, int number);
    // "нет", or the text of the last protocol error.
    static QString LastErrorText(const Vo::Sim::TSimInstrument& instrument);

    QTreeWidget* Channel(int number) const { return FTrees[number == 2 ? 1 : 0]; }
    QLabel* ErrorLabel() const { return FError; }

private:
    const Vo::Sim::TSimInstrument& FInstrument;
    QTreeWidget* FTrees[2];
    QLabel* FError;
};
