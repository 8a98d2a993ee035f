#pragma once
// The synchronisation screen: generates a catalogue category into the result grid and exports
// it (a spreadsheet or document, or a catalogue file for another site), reads a file another
// site sent and imports it, and deletes the reports imported from other sites. Reading,
// generating, writing and importing are the plain pieces of this folder.

#include "sync/ArchivoSincro.h"
#include "ui/MarcoDocumento.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QTableView;

namespace zelbo::reportes {
class GridResultado;
}

namespace zelbo::sincro {

class frmSincronizacion : public MarcoDocumento {
    Q_OBJECT
public:
    explicit frmSincronizacion(QWidget* padre = nullptr);
    ~frmSincronizacion() override;

    QLabel* lblCategoria;
    QComboBox* cmbTipoR;
    QLabel* lblDel;
    QLabel* lblAl;
    QDateEdit* dtpFecha1;
    QDateEdit* dtpFecha2;
    QCheckBox* chkMod;
    reportes::GridResultado* grdResultado;
    QTableView* dgrRpt;
    QPushButton* btnAceptar;  ///< property "Tag": the kind text of the file read
    QPushButton* btnExportar;
    QPushButton* btnImportar;
    QPushButton* btnEliminar;
    QPushButton* btnCancelar;

    bool blArchivoLeido = false;

    /// Generate, or import the file read.
    void btnAceptar_Click();
    void btnExportar_Click();
    /// Reads a synchronisation file into the grid.
    void btnImportar_Click();
    void btnEliminar_Click();
    /// The reset.
    void btnCancelar_Click();
    void cmbTipoR_Click();
    void MenuAcciones();

    /// The file read, while one is.
    const std::optional<ArchivoLeido>& Archivo() const { return archivo_; }
private:
    void leerArchivo(const QString& ruta);
    void generar();
    void ImportarDatos(const QString& Tipo);
    void exportarSincro();
    void mostrarArchivo();
    void ocupado(bool si);

    std::optional<ArchivoLeido> archivo_;
    QString categoriaGenerada_;
    QDate delGenerado_, alGenerado_;
    bool importando_ = false;
};

} // namespace zelbo::sincro
