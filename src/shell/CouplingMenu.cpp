/*
 * Builds a menu of checkable items, one for each coupling flag of the generator. Items are ticked
 * from the generator each time the menu opens. A click sends the generator the complete set of
 * ticked flags at once. Whatever the outcome, the ticks are then read back from the generator.
 */
#include "shell/CouplingMenu.h"

#include <exception>

#include "model/Kelvo.h"
#include "shell/Application.h"

namespace {

struct TCouplingItem {
    const char* Name;
    const char* Caption;
    // A bit of the generator's coupling mask; the items' flags are OR-ed together in Change.
    std::uint8_t Flag;
};

// Parallel to FItems by index: entry i gives item i its name, caption and flag, so both arrays
// must keep the same order and count.
const TCouplingItem kItems[] = {
    {"barBtn_Ch_CoupleIntMod", "Общий запуск модуляции МК", Vo::kcIntModulation},
    {"barBtn_Ch_CoupleExtMod", "Общая внешняя модуляция", Vo::kcExtModulation},
    {"barBtn_Ch_CoupleExtDepth", "Глубина канала B в кадре канала A", Vo::kcExtDepthPair},
};

} // namespace

TCouplingMenu::TCouplingMenu(std::function<Vo::TKelvo&()> generator, QWidget* parent)
    : QMenu(QStringLiteral("Связь каналов"), parent), FGenerator(std::move(generator))
{
    setObjectName(QStringLiteral("dxBarSubCoupling"));
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        QAction* item = addAction(QString::fromUtf8(kItems[i].Caption));
        item->setObjectName(QString::fromLatin1(kItems[i].Name));
        item->setCheckable(true);
        // Every item calls the same handler, which reads all the ticks rather than the one
        // clicked.
        connect(item, &QAction::triggered, this, [this] { Change(); });
        FItems[i] = item;
    }
    // Refreshed on each opening, so ticks follow changes made elsewhere since the last use.
    connect(this, &QMenu::aboutToShow, this, &TCouplingMenu::ShowCoupling);
}

void TCouplingMenu::ShowCoupling()
{
    for (std::size_t i = 0; i < FItems.size(); ++i)
        FItems[i]->setChecked((FGenerator().GetCoupling() & kItems[i].Flag) != 0);
}

void TCouplingMenu::Change()
{
    std::uint8_t flags = 0;
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->isChecked())
            flags |= kItems[i].Flag;
    try {
        // Sends the full mask: with the first and third items ticked, flags is kcIntModulation |
        // kcExtDepthPair.
        FGenerator().ChangeCoupling(flags);
    } catch (...) {
        // The refused click has already toggled its tick; reading the generator's coupling back
        // takes it off before the error box appears.
        ShowCoupling();
        TTarvenApplication::ShowException(std::current_exception());
        return;
    }
    // The ticks show what the generator actually holds after the change.
    ShowCoupling();
}
