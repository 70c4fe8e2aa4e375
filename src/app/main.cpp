#include <QApplication>
#include <QMessageBox>

#include "app/MainWindow.h"
#include "app/HelpWindow.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    try {
        ld::MainWindow form1;
        ld::HelpWindow form2;
        form1.attachHelpWindow(&form2);
        form1.show();
        const int status = app.exec();
        return form1.exitStatus().value_or(status);
    } catch (const std::exception &e) {
        // An error while the windows are built, outside their creation events, ends the program.
        QMessageBox::critical(nullptr, QString(), QString::fromLocal8Bit(e.what()));
        return 1;
    }
}
