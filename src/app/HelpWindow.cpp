#include "app/HelpWindow.h"

#include <QCloseEvent>

#include "app/HelpPicture.h"

namespace ld {

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(title());
    setWindowModality(Qt::NonModal);
    // An open help window never keeps the program running after the main window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(QFont(QStringLiteral("WenQuanYi Micro Hei")));
    resize(ClientSize);
    // The design's place: the top left of the screen, not centred.
    move(0, 0);
    for (int i = 0; i < 3; ++i) {
        m_images[i] = new HelpPicture(QStringLiteral(":/help/Image%1.svg").arg(i + 1), this);
        m_images[i]->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        m_images[i]->hide();
    }
}

void HelpWindow::showPicture(int picture)
{
    if (picture < 1 || picture > 3)
        return;
    m_picture = picture;
    for (int i = 0; i < 3; ++i) {
        m_images[i]->setGeometry(rect());
        m_images[i]->setVisible(i + 1 == picture);
    }
    show();
    raise();
    activateWindow();
}

void HelpWindow::closeEvent(QCloseEvent *event)
{
    // Without WA_DeleteOnClose an accepted close only hides the window, which
    // lives as long as the main window.
    QWidget::closeEvent(event);
    emit closed();
}

void HelpWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (HelpPicture *image : m_images)
        image->setGeometry(rect());
}

QString HelpWindow::title()
{
    return QStringLiteral("设置帮助");
}

} // namespace ld
