#include "app/HelpWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/HelpPicture.h"

namespace ld {

HelpWindow::HelpWindow(InterfaceLanguage language, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_language(language)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(title());
    setWindowModality(Qt::NonModal);
    // An open help window never keeps the program running after the main window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(QFont(QStringLiteral("WenQuanYi Micro Hei")));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    fitToScreen();
}

// The pictures are built when the window is first shown: parsed, they hold
// memory that a session that never opens the help does without.
void HelpWindow::buildPictures()
{
    // The pictures are drawn at their own size; a screen smaller than one (a
    // laptop at 150 %) scrolls it rather than cutting off its lower part.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("helpScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_pages = new QStackedWidget;
    // The English pictures lie beside the Chinese ones, with the same layout.
    const QString pictures = m_language == InterfaceLanguage::English ? QStringLiteral(":/help/Image%1_en.svg")
                                                                      : QStringLiteral(":/help/Image%1.svg");
    for (int i = 0; i < 3; ++i) {
        m_images[i] = new HelpPicture(pictures.arg(i + 1), m_pages);
        m_images[i]->setObjectName(QStringLiteral("Image%1").arg(i + 1));
        m_images[i]->setMinimumSize(m_images[i]->pictureSize());
        m_pages->addWidget(m_images[i]);
    }
    m_scroll->setWidget(m_pages);
    layout()->addWidget(m_scroll);
}

// The design's size and place, the top left of the screen, not centred;
// within what the desktop leaves to windows.
void HelpWindow::fitToScreen()
{
    const QScreen *shown = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = shown ? shown->availableGeometry() : QRect(QPoint(), ClientSize);
    const QSize frame = frameGeometry().size() - size();
    m_fittedFrame = frame;
    resize(ClientSize.boundedTo(area.size() - frame));
    move(area.topLeft());
}

// The frame is known only once the window is shown, or even later: the size
// it was given before may now, with the frame, reach past the screen.
void HelpWindow::followLateFrame()
{
    if (isVisible() && frameGeometry().size() - size() != m_fittedFrame)
        fitToScreen();
}

void HelpWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    followLateFrame();
}

void HelpWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    followLateFrame();
}

void HelpWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    followLateFrame();
}

void HelpWindow::showPicture(int picture)
{
    if (picture < 1 || picture > 3)
        return;
    m_picture = picture;
    if (!m_pages)
        buildPictures();
    if (!isVisible())
        fitToScreen();
    m_pages->setCurrentWidget(m_images[picture - 1]);
    show();
    raise();
    activateWindow();
}

void HelpWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HelpWindow::closeEvent(QCloseEvent *event)
{
    // Without WA_DeleteOnClose an accepted close only hides the window, which
    // lives as long as the main window.
    QWidget::closeEvent(event);
    emit closed();
}

QString HelpWindow::title()
{
    return tr("设置帮助");
}

} // namespace ld
