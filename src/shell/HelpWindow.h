#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;

// The help of the program: Russian HTML pages built into it, in a browser window of its own.
class THelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit THelpWindow(QWidget* owner);

    void ShowDefaultTopic();
    // Unknown context numbers show the default page.
    void ShowContext(int context);
    void ShowHelpOnHelp();
    void CloseAll();

    static QUrl DefaultTopic();
    static QUrl TopicOfContext(int context);
    QUrl CurrentPage() const;
    QTextBrowser* Browser() const { return FBrowser; }

private:
    void ShowPage(const QUrl& page);

    QTextBrowser* FBrowser;
};
