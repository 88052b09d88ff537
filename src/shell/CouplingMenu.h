#pragma once

#include <QMenu>

#include <array>
#include <cstdint>
#include <functional>

namespace Vo {
class TKelvo;
}

// "Связь каналов": how the apply pass couples the two channels in internal and external
// modulation. Each item is one coupling flag of the generator; a change is applied when a
// channel is open, and one the divider cannot time is taken back and shown in the error box.
class TCouplingMenu : public QMenu {
    Q_OBJECT
public:
    // The generator is asked for when the menu is used: the window builds its menus first.
    TCouplingMenu(std::function<Vo::TKelvo&()> generator, QWidget* parent);

    // Ticks the items as the generator couples now.
    void ShowCoupling();

private:
    void Change();

    std::function<Vo::TKelvo&()> FGenerator;
    std::array<QAction*, 3> FItems{};
};
