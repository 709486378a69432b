// What a record window does before typed work would be lost: it finds what the user typed and
// has not saved, and asks whether to save it, let it go, or stay.
#include "RecordWindow.h"

#include "LineGrid.h"
#include "Messages.h"
#include "RowSet.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QScopedValueRollback>
#include <QToolButton>

QString RecordWindow::saveChangesQuestion()
{
    return QString::fromUtf8("Save changes? \rحفظ التغييرات؟");
}

bool RecordWindow::holdsTypedWork()
{
    if (mode() == searchMode())
        return false;
    const bool inserting = mode() == insertMode();
    for (const BoundField& field : activeFields()) {
        // F8 keeps a shown record's key fields: a number typed there only says where to go.
        const bool saved = inserting || (field.tag == 0 && !field.column.isEmpty());
        if (saved && !field.hidden && field.role != FieldRole::SkyBlue && typedInto(field.edit))
            return true;
    }
    return typedLines();
}

bool RecordWindow::typedLines()
{
    if (!m_typedLines || !m_typedLines->rowSet())
        return false;
    // A cell still being typed in holds typed work too.
    m_typedLines->commitEditing();
    QList<int> typedColumns;
    for (int column = 0; column < m_typedLines->gridColumnCount(); ++column)
        if (!m_typedLines->gridColumn(column).readOnly)
            typedColumns << m_typedLines->modelColumn(column);
    return m_typedLines->rowSet()->differsFromStored(typedColumns);
}

bool RecordWindow::settleTypedWork()
{
    if (!holdsTypedWork())
        return true;
    switch (messages().askToSave(this, saveChangesQuestion())) {
    case SaveAnswer::Cancel:
        return false;
    case SaveAnswer::Discard:
        return true;
    case SaveAnswer::Save:
        break;
    }
    {
        QScopedValueRollback saving(m_savingTypedWork, true);
        runCommand(mode() == insertMode() ? BitOK : BitEdit);
    }
    // A save that was refused or failed leaves the work where it was.
    return !holdsTypedWork();
}

bool RecordWindow::confirmEdit()
{
    return m_savingTypedWork || messages().confirm(this, editQuestion());
}

// The commands after which another record, or none, is on the screen.
bool RecordWindow::replacesShownRecord(const QToolButton* pressed) const
{
    return pressed == BitFirst || pressed == BitPrev || pressed == BitNext || pressed == BitLast || pressed == BitAdd
           || pressed == BitSearch || pressed == BitResult || pressed == BitSearchOut;
}

void RecordWindow::closeDroppingTypedWork()
{
    m_droppingTypedWork = true;
    BitDoorClick();
}

void RecordWindow::closeEvent(QCloseEvent* event)
{
    if (!m_droppingTypedWork && !settleTypedWork()) {
        event->ignore();
        return;
    }
    FormWindow::closeEvent(event);
}
