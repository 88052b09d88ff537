#pragma once

class QCoreApplication;

// Qt's own texts (the file dialog, the buttons of message boxes) in Russian like the rest of the
// program, from Qt's translations installed on the system (qtbase_ru.qm in Qt's translations
// folder). False when they are not there; Qt then speaks English and nothing else changes.
bool InstallQtRussian(QCoreApplication& app);
