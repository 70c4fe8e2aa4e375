// The main window's ledger: every finished download and every upload that
// reached a port goes to the ledger on its own thread; a ledger that cannot be
// used is named on the status line and never stops the window.
#include "app/MainWindow.h"
#include "app/StatisticsWindow.h"

#include <utility>

#include <QAction>
#include <QDir>
#include <QFileInfo>

#include "form/DiskFileStore.h"
#include "form/SharedTexts.h"
#include "ledger/LedgerFileChoice.h"

#include "files/ProfileFile.h"
#include "files/SettingsDocument.h"
#include "ledger/LedgerKeeper.h"
#include "link/PortControl.h"
#include "link/WireMessages.h"
#include "runtime/LinkRuntime.h"

namespace ld {

void MainWindow::keepLedger(const QString &path)
{
    m_ledger = std::make_unique<LedgerKeeper>();
    m_ledger->opened = [this](LedgerStatus status, const QString &error) { ledgerOpened(status, error); };
    m_ledger->recorded = [this](int pending, const QString &error) {
        if (pending == 0)
            return;
        const QString text = tr("账本写入失败：%1（%2），%3 条记录暂存内存，稍后写入")
                                 .arg(QDir::toNativeSeparators(m_ledger->path()), error)
                                 .arg(pending);
        handle([&] { m_form->statusLine.caption = text; });
    };
    m_ledger->open(path);
}

void MainWindow::ledgerOpened(LedgerStatus status, const QString &error)
{
    QString why;
    switch (status) {
    case LedgerStatus::Open:
        return;
    case LedgerStatus::Closed:
    case LedgerStatus::CannotOpen:
        why = m_ledger->path().isEmpty() ? tr("系统未提供用户数据文件夹") : error;
        break;
    case LedgerStatus::NotSqlite:
        why = tr("不是 SQLite 数据库");
        break;
    case LedgerStatus::NotALedger:
        why = tr("是其他程序的数据库");
        break;
    case LedgerStatus::Damaged:
        why = tr("文件已损坏：%1").arg(error);
        break;
    case LedgerStatus::NewerVersion:
        why = tr("来自本工具的更新版本（版本 %1）").arg(error);
        break;
    }
    const QString text
        = tr("账本未记录：无法使用 %1（%2），文件保持原样").arg(QDir::toNativeSeparators(m_ledger->path()), why);
    handle([&] { m_form->statusLine.caption = text; });
}

// Beside the language in the title area's menu: the file the ledger is kept
// in, remembered for the next start.
void MainWindow::buildLedgerFileEntry(QWidget *titleArea)
{
    auto *separator = new QAction(titleArea);
    separator->setSeparator(true);
    titleArea->addAction(separator);
    auto *action = new QAction(tr("账本文件…"), titleArea);
    action->setObjectName(QStringLiteral("chooseLedgerFile"));
    titleArea->addAction(action);
    connect(action, &QAction::triggered, this, [this] { chooseLedgerFile(); });
}

void MainWindow::chooseLedgerFile()
{
    const QFileInfo current(m_ledger->path());
    FileDialogRequest request;
    request.initialFolder = current.absolutePath();
    request.fileName = current.fileName();
    request.filter = tr("账本 (*.sqlite)|*.sqlite|所有文件 (*.*)|*.*");
    request.filterIndex = 1;
    request.confirmReplace = false; // an existing ledger is used, not replaced
    const auto path = m_effects->askSaveFileName(request);
    if (!path)
        return;
    DiskFileStore files;
    QString error;
    if (!LedgerFileChoice(files).choose(*path, &error)) {
        m_effects->showMessage(
            {tr("无法保存账本文件的选择：%1").arg(error), SharedTexts::errorCaption(), MessageIcon::Error, false});
        return;
    }
    // The machines are the new ledger's.
    m_machineNames.clear();
    m_ledger->open(*path);
    const QString text = tr("账本文件：%1").arg(QDir::toNativeSeparators(m_ledger->path()));
    handle([&] { m_form->statusLine.caption = text; });
    showMachineOfPort(true);
}

Connection MainWindow::connectionOf(const QString &port) const
{
    return {port, m_runtime->adapter().serialNumber(port)};
}

void MainWindow::recordDownload(const StatisticsSnapshot &download)
{
    const Connection connection = connectionOf(download.port);
    keepRecord(connection, [this, connection, download] { m_ledger->recordDownload(connection, download); });
}

// Called after every input: an exchange seen under way that has ended since
// goes to the ledger with what it sent. Only its first end counts: a refusal
// leaves the port open, and the send time-out that closes it later is no
// second upload. An upload that never got under way (no port, a value that
// does not convert) sent nothing.
void MainWindow::recordUploadEnd()
{
    const UploadState &upload = m_form->upload;
    const bool ended = std::exchange(m_uploadEndsSeen, upload.endCount) != upload.endCount;
    if (!ended) {
        m_uploadUnderWay = m_uploadUnderWay || upload.phase != UploadPhase::Idle;
        return;
    }
    if (!std::exchange(m_uploadUnderWay, upload.phase != UploadPhase::Idle) || !upload.result)
        return;
    const auto port = portToOpen(m_form->portList.text, hostPortNaming());
    if (!port)
        return;
    UploadEntry entry;
    entry.time = QDateTime::currentDateTime();
    if (const auto model = m_form->model())
        entry.model = modelInfo(*model).name;
    entry.end = uploadEndWord(upload.result->end);
    entry.detail = upload.result->detail;
    ProfileFile document;
    if (storeSettingsDocument(*m_form, document, FullScope))
        entry.document = document.toBytes();
    if (m_form->frame.lastIndex >= 0)
        entry.frame = frameBytes(m_form->frame);
    const Connection connection = connectionOf(*port);
    keepRecord(connection, [this, connection, entry] {
        m_ledger->recordUpload(connection, entry);
        if (m_statistics) // its machine's last upload changed
            m_statistics->listMachines();
    });
}

} // namespace ld
