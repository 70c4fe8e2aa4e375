#include <QApplication>
#include <QLocale>
#include <QMessageBox>

#include "app/MainWindow.h"
#include "app/HelpWindow.h"
#include "app/InterfaceTranslators.h"
#include "form/DiskFileStore.h"
#include "form/InterfaceLanguage.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Before any window: the form starts with its captions in this language.
    ld::DiskFileStore files;
    const ld::InterfaceLanguage language = ld::LanguageChoice(files).effective(QLocale::system().uiLanguages());
    const ld::InterfaceTranslators translators(language);
    try {
        // The desktop menu's entry starts the window with --user-folder: a menu
        // start has no folder of its own (it would be the home folder).
        const bool userFolder = app.arguments().contains(QStringLiteral("--user-folder"));
        ld::MainWindow form1({}, nullptr,
                             userFolder ? ld::MainWindow::WorkingStateFolder::UserFolder
                                        : ld::MainWindow::WorkingStateFolder::StartupDirectory);
        ld::HelpWindow form2(language);
        form1.attachHelpWindow(&form2);
        // Start-up may already have ended the program (a second window on a
        // Config.ini that the operator chose not to open).
        if (const auto status = form1.exitStatus())
            return *status;
        form1.show();
        const int status = app.exec();
        return form1.exitStatus().value_or(status);
    } catch (const std::exception &e) {
        // An error while the windows are built, outside their creation events, ends the program.
        QMessageBox::critical(nullptr, QString(), QString::fromLocal8Bit(e.what()));
        return 1;
    }
}
