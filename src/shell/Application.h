#pragma once

#include <QApplication>

#include <exception>
#include <functional>

// The application object: an exception that escapes an event handler is shown in a critical
// message box (the default error box) and the program goes on.
class TTarvenApplication : public QApplication {
    Q_OBJECT
public:
    using TErrorBox = std::function<void(const QString& text)>;

    TTarvenApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the exception in the error box of the running application.
    static void ShowException(std::exception_ptr error);
    static QString ExceptionText(std::exception_ptr error);
    // The program's name as the operator reads it: the main window's caption, the error box's title.
    static QString ProgramName();

    // Tests answer the box themselves; the default is the critical message box.
    void SetErrorBox(TErrorBox box) { FErrorBox = std::move(box); }

private:
    TErrorBox FErrorBox;
};
