#pragma once
// The main window: greeting, company name and logo, the four menu buttons, the own-cheque
// notice. Closing it closes the session.

#include <QPoint>
#include <QString>
#include <QWidget>
#include <array>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zelbo {

/// One screen registered for the layout designer by "Capturar": its progress text and the
/// progress bar's value after it (-1 leaves the bar).
struct PasoCaptura {
    const char* texto;
    const char* pantalla;
    int avance;
};
/// The screens whose data printed documents lay out, in the order they are registered.
const std::vector<PasoCaptura>& PasosCapturaFormularios();

class frmPrincipal : public QWidget {
    Q_OBJECT
public:
    /// `usuario` is the name typed at the log-in, shown in the welcome line.
    explicit frmPrincipal(const QString& usuario = QString(), QWidget* parent = nullptr);
    ~frmPrincipal() override;

    /// Backup file chosen for import, restored at the close; empty for none.
    QString lstDataBase;

    /// Loads and centres the logo (also called after the preferences are saved).
    void Logo();
    void CerrarZelboQK();
    /// Recomputes the own-cheque notice (each activation).
    void ActualizarAvisos();
    /// Lists the notices in the text box.
    void MostrarAvisos();
    /// Registers the document fields of the business screens for the layout designer.
    void CapturarFormularios();

    QLabel* lblMensaje;
    std::array<QLabel*, 2> lblName;
    std::array<QLabel*, 2> lblCompany;
    QLabel* lblSistema;
    QLabel* lblAvisos;
    QLabel* imgLogo;
    QLabel* Image1;
    QPushButton* btnSistema;
    QPushButton* btnCatalogos;
    QPushButton* btnOperacion;
    QPushButton* btnAdministracion;
    QPushButton* btnMin;
    QPushButton* btnExit;
    QPlainTextEdit* txtAvisos;

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void colocarBotones();
    void desplegar(QPushButton* boton, const QString& menu);
};

/// The main window of the session, when one is open.
frmPrincipal* Principal();

} // namespace zelbo
