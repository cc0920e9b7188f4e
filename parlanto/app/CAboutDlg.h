#pragma once

#include <QDialog>

namespace scribo {

// The About box of the voice program.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* owner);
};

} // namespace scribo
