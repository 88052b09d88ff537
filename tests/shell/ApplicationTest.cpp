/*
 * Checks that an exception escaping an event handler is caught by the application and its text
 * handed to a replaceable error box, while the program carries on. An exception of an unknown type
 * reaches the box with an empty message.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include <stdexcept>

#include "ShellFixture.h"
#include "shell/Application.h"

namespace {

// An object whose event handler fails the way a command can.
class Failing : public QObject {
public:
    // The stored callback runs only for QEvent::User; each event, that one included, then goes on
    // to QObject's own handling.
    explicit Failing(std::function<void()> fail) : FFail(std::move(fail)) {}
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            FFail();
        return QObject::event(e);
    }

private:
    std::function<void()> FFail;
};

TEST(Application, AnExceptionThatEscapesAHandlerGoesToTheErrorBoxAndTheProgramGoesOn)
{
    TTarvenApplication& app = TestApplication();
    std::vector<QString> shown;
    app.SetErrorBox([&](const QString& text) { shown.push_back(text); });

    Failing ours([] { throw std::runtime_error("Переполнение делителя! (> FF80 или > FF00 )"); });
    Failing foreign([] { throw 42; });
    QEvent event(QEvent::User);
    // An event whose handler threw is reported as unhandled, so sendEvent yields false.
    EXPECT_FALSE(QCoreApplication::sendEvent(&ours, &event));
    EXPECT_FALSE(QCoreApplication::sendEvent(&foreign, &event));

    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], QStringLiteral("Переполнение делителя! (> FF80 или > FF00 )"));
    EXPECT_EQ(shown[1], QString()); // not one of ours: an empty message
    // The box captures shown by reference, so it is removed before shown goes out of scope.
    app.SetErrorBox(nullptr);
}

} // namespace
