#pragma once
// The serial number box: a small modal dialog in which the user gives the shown journal
// voucher a new serial within its branch. Made once and reused; each caller prepares it with
// its own language, connection and voucher, then shows it with open() or exec().
#include <QDialog>
#include <QString>

#include <memory>

class Connection;
class QLabel;
class QLineEdit;
class QPushButton;
class VoucherStore;

class TFQorAccSrlBox : public QDialog {
    Q_OBJECT
public:
    explicit TFQorAccSrlBox(QWidget* parent = nullptr);
    ~TFQorAccSrlBox() override;

    // The caller's layout gives the captions and the mirroring; the new serial starts empty and
    // NewSerialNumber at 0. The change is written on `connection` (the journal window's own),
    // to the voucher `voucherKey` of `branch`, when OK accepts it.
    void prepare(QWidget* caller, Connection& connection, const QString& voucherKey, const QString& branch);

    // After the dialog closed: the serial given, or 0 when it was cancelled.
    qint64 NewSerialNumber() const { return m_newSerialNumber; }
    // pad(branch, 4) + pad(serial, 9) of the serial given: the journal window's go-to key.
    QString newSerialKey() const { return m_newSerialKey; }

signals:
    // The serial was stored; the journal window shows the voucher at its new place.
    void serialChanged(const QString& serial, const QString& serialKey);

public slots:
    void reject() override; // Cancel and Escape: nothing changes

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setCaptions(bool rightToLeft);
    bool validate();
    void confirm();
    bool refusesKey(const QKeyEvent* key) const;

    QLabel* m_label;
    QLineEdit* m_branch; // Edit1, hidden
    QLineEdit* m_serial; // Edit2
    QPushButton* m_ok;
    QPushButton* m_cancel;
    std::unique_ptr<VoucherStore> m_store;
    QString m_voucherKey;
    qint64 m_newSerialNumber = 0;
    QString m_newSerialKey;
};
