#include "PrizeGridView.h"
#include "settings/MainForm.h"

PrizeGridView::PrizeGridView(MainForm &form, QWidget *parent)
    : QAbstractScrollArea(parent), m_form(form)
{
    setObjectName(QStringLiteral("StringGrid1"));
}

void PrizeGridView::refresh()
{
    viewport()->update();
}
