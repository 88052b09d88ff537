/*
 * Implements the program's help window: HTML pages compiled into a Qt resource, shown in a text
 * browser with back, forward and contents buttons. The table of page names turns a context number
 * into a page URL, and every public Show call ends in ShowPage, which loads the URL and brings the
 * window forward. The window is kept after CloseAll, so one instance serves every later request.
 */
#include "shell/HelpWindow.h"

#include <QAction>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

#include <array>

// The pages are linked in from a static library; nothing else would pull them in.
static void InitHelpResources()
{
    Q_INIT_RESOURCE(help);
}

namespace {

// Context numbers of the pages, for help asked by context.
constexpr std::array<const char*, 9> kContextPages{
    "index.html",     // 0
    "connect.html",   // 1
    "linux.html",     // 2
    "measure.html",   // 3
    "calibrate.html", // 4
    "graphs.html",    // 5
    "save.html",      // 6
    "channels.html",  // 7
    "simulator.html", // 8
};

// Builds a resource URL from a file name, so "graphs.html" becomes qrc:/help/graphs.html.
QUrl Page(const char* name)
{
    return QUrl(QStringLiteral("qrc:/help/") + QLatin1String(name));
}

} // namespace

// The browser is made in the initializer list as a child of the window, so every later call may
// use FBrowser.
THelpWindow::THelpWindow(QWidget* owner) : QWidget(owner, Qt::Window), FBrowser(new QTextBrowser(this))
{
    InitHelpResources();
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Тарвен — справка"));
    resize(760, 600);

    auto* bar = new QToolBar(this);
    QAction* back = bar->addAction(QIcon::fromTheme(QStringLiteral("go-previous")), QStringLiteral("Назад"));
    QAction* forward = bar->addAction(QIcon::fromTheme(QStringLiteral("go-next")), QStringLiteral("Вперёд"));
    QAction* home = bar->addAction(QIcon::fromTheme(QStringLiteral("go-home")), QStringLiteral("Содержание"));
    back->setShortcut(QKeySequence::Back);
    forward->setShortcut(QKeySequence::Forward);
    // The browser keeps the history, and the buttons only pass clicks to it.
    connect(back, &QAction::triggered, FBrowser, &QTextBrowser::backward);
    connect(forward, &QAction::triggered, FBrowser, &QTextBrowser::forward);
    connect(home, &QAction::triggered, this, &THelpWindow::ShowDefaultTopic);
    connect(FBrowser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(FBrowser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    // The buttons start disabled because the browser emits its availability signals only once its
    // history changes.
    back->setEnabled(false);
    forward->setEnabled(false);

    // Links outside the built-in pages open in the desktop's browser, not in this one.
    FBrowser->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(FBrowser);
}

QUrl THelpWindow::DefaultTopic()
{
    return Page(kContextPages[0]);
}

QUrl THelpWindow::TopicOfContext(int context)
{
    // Any number outside the table falls back to the contents page; for example, 9 or -1 shows
    // index.html.
    if (context < 0 || context >= static_cast<int>(kContextPages.size()))
        return DefaultTopic();
    return Page(kContextPages[static_cast<std::size_t>(context)]);
}

QUrl THelpWindow::CurrentPage() const
{
    return FBrowser->source();
}

void THelpWindow::ShowDefaultTopic()
{
    ShowPage(DefaultTopic());
}

void THelpWindow::ShowContext(int context)
{
    ShowPage(TopicOfContext(context));
}

void THelpWindow::ShowHelpOnHelp()
{
    ShowPage(Page("help.html"));
}

void THelpWindow::CloseAll()
{
    // Only hidden, not destroyed, so the next request reuses the window and its history.
    hide();
}

void THelpWindow::ShowPage(const QUrl& page)
{
    FBrowser->setSource(page);
    // Showing, raising and activating together bring the window forward, whether it was hidden or
    // behind the main window.
    show();
    raise();
    activateWindow();
}
