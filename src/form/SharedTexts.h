#pragma once
// Texts that more than one part of the tool shows, each written once here.
#include <QCoreApplication>
#include <QString>

namespace ld {

struct SharedTexts {
    Q_DECLARE_TR_FUNCTIONS(ld::SharedTexts)

public:
    // Captions of message boxes.
    static QString errorCaption();       // "错误"
    static QString informationCaption(); // "信息提示!"
    static QString linkCaption();        // the serial link's boxes
    // Buttons whose caption follows a state.
    static QString advancedButton(bool advanced);
    static QString portButton(bool portHeld);
    // The ticket table's column headings; each row's fields are named "模式n " + heading.
    enum TicketColumn {
        PowerOnEffect,
        DrawEffect,
        WinEffect,
        Timeout,
        TimeoutEffect
    };
    static QString ticketHeading(TicketColumn column);
};

} // namespace ld
