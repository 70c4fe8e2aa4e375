/*
 * Builds a top-level window; showing a picture stores its number and raises the window.
 */
#include "TForm2.h"

TForm2::TForm2(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("设置帮助"));
    resize(972, 651);
}

void TForm2::showPicture(int picture)
{
    m_picture = picture;
    show();
    raise();
}
