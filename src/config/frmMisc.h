#pragma once
// "Datos Varios": renames and deletes the entries of the nine small catalogues, one catalogue at
// a time. An entry is found through the catalogue's search list (where new ones are created; a
// new document type is only named there and stored here on Aceptar).

#include "config/CatalogosMisc.h"
#include "ui/EstiloDialogos.h"
#include "ui/MarcoDocumento.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zelbo::config {

class frmMisc : public estilo::DialogoTeclas {
    Q_OBJECT
public:
    explicit frmMisc(QWidget* parent = nullptr);

    /// Shows the catalogue numbered `byCatalogo` (the next one).
    void btnTipo_Click();
    /// Enter in the description box: the search list of the catalogue, then the chosen entry.
    void Buscar();
    void LimpiarRegistro();
    bool ValidarRegistro();
    void MenuAcciones();
    void btnAceptar_Click();
    void btnCancelar_Click();
    void btnEliminar_Click();

    /// The catalogue shown now.
    int catalogo() const { return actual_; }

    quint8 byCatalogo = 1;
    int llnIdMisc = -1;
    bool blCargado = false;
    bool blModificado = false;
    bool blNuevo = false; ///< a document type named in the search list, not stored yet
    QString stDescripcionCargada;

    QLabel* lblTitulo;
    QLineEdit* txtDescripcion;
    QLineEdit* txtDocRg;
    QDoubleSpinBox* txtValor;
    QCheckBox *chkAuto, *chkCodigo;
    QComboBox* cmbMisc;
    QComboBox* cmbCatalogo; ///< the catalogues, to pick one without stepping through the others
    QPushButton *btnTipo, *btnAceptar, *btnCancelar, *btnEliminar, *btnExit;

protected:
    bool atenderTecla(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void mostrarCatalogo(int n);
    void cambio();
    RegistroMisc registro() const;
    void llenarTipos(const std::vector<OpcionMisc>& tipos, int elegido);
    void nuevoDocumento(const QString& descripcion);
    void habilitarCatalogo(bool si);

    MapaTeclas teclas_;
    int actual_ = 1;
    bool cargando_ = false;
};

} // namespace zelbo::config
