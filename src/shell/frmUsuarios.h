#pragma once
// User maintenance: name, log-in name, password, role, enabled state, menu rights and report
// rights of every user.

#include "core/Conexion.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace zelbo {

/// One report a user could be given.
struct DerechoReporte {
    int IdReporte = 0;   ///< bit value within its category
    bool Valor = false;  ///< granted
    QString Categoria;
    QString Reporte;
};

/// Three-letter code of a report category: its 1st, 3rd and 5th letters (the last letter
/// stands for the 5th in a shorter title).
QString CodigoCategoria(const QString& titulo);
/// Report categories offered, in list (alphabetical) order.
QStringList CategoriasReportes();
/// The grant list of the given categories, nothing granted.
QList<DerechoReporte> ListaDerechos(const QStringList& categorias);
/// Grants to report rights text ("Bdg6,Cja1,").
QString GenerarDerechos(const QList<DerechoReporte>& lista, const QStringList& categorias);
/// Report rights text to grants; unknown codes and categories grant nothing.
void CargarDerechos(const QString& texto, QList<DerechoReporte>& lista);

/// What the screen saves.
struct DatosUsuario {
    int IdUsuario = 0;   ///< 0 for a new user
    int Rol = 0;
    QString Nombre;
    QString Usuario;
    QString Clave;       ///< typed password; empty keeps the stored one (existing user)
    QString Permisos;
    bool Habilitado = true;
    QString Derechos;
};

/// Inserts or updates the user and writes the log row, in one transaction. Returns the key.
/// Throws ErrorBaseDatos; a log-in name that another user holds is refused as a duplicate.
int GuardarUsuario(const DatosUsuario& d);
/// Deletes a user and writes the log row. Throws ErrorBaseDatos.
void EliminarUsuario(int idUsuario, const QString& nombre, const QString& usuario);

class frmUsuarios : public QDialog {
    Q_OBJECT
public:
    explicit frmUsuarios(QWidget* parent = nullptr);

    /// Finds a user by name: the key (0 none found, -1 cancelled) and the text to show.
    /// Unset, the users list of the search list answers.
    static inline std::function<int(QString& texto)> buscar;

    void Buscar();
    void Cargar(int idUsuario);
    void Aceptar();
    void Eliminar();
    void LimpiarUsuario();
    void MenuAcciones();

    QLineEdit* txtNombre;
    QLineEdit* txtUsuario;
    QLineEdit* txtClave;
    QComboBox* cmbRol;
    QCheckBox* chkHabil;
    QListWidget* lstPermisos;
    QPushButton* btnSelPer;
    QComboBox* cmbTipoR;
    QListWidget* lstReportes;
    QPushButton* btnSelRep;
    QPushButton* btnAceptar;
    QPushButton* btnEliminar;
    QPushButton* btnCancelar;
    QPushButton* btnExit;

    int IdUsuario() const { return idUsuario_; }
    bool Cambiado() const { return cambiado_; }
    /// The grant list of the report rights being edited.
    const QList<DerechoReporte>& Derechos() const { return derechos_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool ValidarUsuario();
    void LlenarReportes();
    void mostrarCategoria();
    void marcarCambio(bool tambienNuevo = false);
    void permisoMarcado(QListWidgetItem* item);
    void reporteMarcado(QListWidgetItem* item);
    void seleccionarReportes();

    QStringList codigos_;
    QList<DerechoReporte> derechos_;
    int idUsuario_ = 0;
    bool cambiado_ = false;
    bool nuevo_ = false;
    bool cargado_ = false;
    bool llenando_ = false;
    bool enterAvanza_ = false;
    static inline bool todosPermisos_ = false;
    static inline bool todosReportes_ = false;
};

} // namespace zelbo
