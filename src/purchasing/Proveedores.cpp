/*
 * Keeps the supplier catalogue: two functions write a supplier and its log row inside one
 * transaction, and a dialog collects the fields and calls them. In the dialog a search by name
 * ends in a loaded supplier or in an agreed new one, and that state decides whether accepting
 * updates or inserts. Accepting a loaded supplier that nobody edited only clears the screen. Other
 * screens reach the same dialog through a creation hook, which passes a name in and gets the saved
 * key back, or 0.
 */
#include "purchasing/Proveedores.h"

#include "core/Avisos.h"
#include "core/Conexion.h"
#include "core/Conversion.h"
#include "posting/PosteoSql.h"
#include "shell/PantallasMenu.h"
#include "ui/Dialogos.h"
#include "ui/EntradasCatalogo.h"
#include "ui/EntradasDialogo.h"
#include "ui/Pantalla.h"
#include "ui/frmMenu.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace zelbo::compras {

namespace {
// Only an empty text is replaced; a text made of blanks is stored as typed.
QString oGuiones(const QString& t) { return t.isEmpty() ? QStringLiteral("----") : t; }
const QString kTitulo = QStringLiteral("Proveedores");
} // namespace

// The data comes by value because the dashes and the new key are written into this copy; the
// caller's struct keeps its own texts and its 0.
int GuardarProveedor(DatosProveedor d)
{
    Transaccion tx;
    d.codigo = oGuiones(d.codigo);
    d.direccion = oGuiones(d.direccion);
    d.tel = oGuiones(d.tel);
    d.contacto = oGuiones(d.contacto);
    const int estado = d.habilitado ? 1 : 0;
    QString sentencia;
    if (d.idProveedor == 0) {
        d.idProveedor = posteo::Insertar(QStringLiteral("Proveedores(IdProveedor,Codigo,Proveedor,Direccion,Tel,Contacto,Estado)"),
                                         QStringLiteral("IdProveedor"), {d.codigo, d.proveedor, d.direccion, d.tel, d.contacto, estado});
        sentencia = QStringLiteral("Creación de Proveedor ");
    } else {
        // Any result but 1 is taken as the supplier being gone, for example deleted elsewhere
        // while it was on screen. The refusal comes before the log row and the commit.
        if (posteo::Ejecutar(QStringLiteral("UPDATE Proveedores SET Proveedor = ?, Tel = ?, Direccion = ?, Contacto = ?, Codigo = ?, "
                                            "Estado = ? WHERE IdProveedor = ?"),
                             {d.proveedor, d.tel, d.direccion, d.contacto, d.codigo, estado, d.idProveedor})
            != 1)
            posteo::Rechazar(QStringLiteral("El proveedor ya no existe."));
        sentencia = QStringLiteral("Actualización de Proveedor ");
    }
    // Logged after the write, so that a new supplier's log row can carry the key the insert has
    // just produced.
    posteo::RegistrarMovimiento(QStringLiteral("15"), sentencia + d.proveedor, d.idProveedor);
    tx.confirmar();
    return d.idProveedor;
}

void EliminarProveedor(int idProveedor, const QString& nombre)
{
    // The screen disables its delete button for key 1; this test covers callers that do not go
    // through the screen.
    if (idProveedor == 1) posteo::Rechazar(QStringLiteral("El proveedor predeterminado no se puede eliminar."));
    Transaccion tx;
    // The tables hold no foreign keys: a supplier still named by documents or products would
    // leave them out of every view that joins it, and a purchase could never be received.
    static const char* const kUsos[][2] = {
        {"Compras WHERE IdProveedor = ?", "compras registradas"},
        {"CuentasP WHERE IdProveedor = ?", "cuentas por pagar registradas"},
        {"NotasCredito WHERE Id = ? AND Tipo = 1", "notas de crédito registradas"},
        {"OrdenesCompra WHERE IdProveedor = ?", "órdenes de compra registradas"},
        {"Productos WHERE IdProveedor = ?", "productos registrados"},
    };
    // LIMIT 1 makes each query a plain test of existence. The first use found gives the message,
    // so a supplier with both purchases and products is refused for the purchases.
    for (const auto& u : kUsos)
        if (posteo::Valor(QStringLiteral("SELECT 1 FROM ") + QLatin1String(u[0]) + QStringLiteral(" LIMIT 1"), {idProveedor}).isValid())
            posteo::Rechazar(QStringLiteral("El proveedor tiene ") + QString::fromUtf8(u[1]) + QStringLiteral("; no se puede eliminar."));
    posteo::Ejecutar(QStringLiteral("DELETE FROM Proveedores WHERE IdProveedor = ?"), {idProveedor});
    // Logged under key 0, as the supplier's row no longer exists; the name in the sentence is what
    // identifies it.
    posteo::RegistrarMovimiento(QStringLiteral("15"), QStringLiteral("Eliminación del proveedor ") + nombre, 0);
    tx.confirmar();
}

// ---------------------------------------------------------------------------------------------

frmProveedores::frmProveedores(QWidget* padre) : DialogoTeclas(padre)
{
    setObjectName(QStringLiteral("frmProveedores"));
    setWindowTitle(kTitulo);
    // Copies the global caller mode into this instance. modo() reads the copy, so a later change
    // of byLlamada does not alter how an open dialog ends.
    setProperty("Tag", int(byLlamada));
    auto campo = [this](const char* nombre) {
        auto* t = new QLineEdit(this);
        t->setObjectName(QLatin1String(nombre));
        return t;
    };
    txtCodigo = campo("txtCodigo");
    txtProveedor = campo("txtProveedor");
    txtDireccion = campo("txtDireccion");
    txtTelefono = campo("txtTelefono");
    txtContacto = campo("txtContacto");
    chkHabil = new QCheckBox(QStringLiteral("Habilitado"), this);
    chkHabil->setObjectName(QStringLiteral("chkHabil"));
    chkHabil->setChecked(true);
    auto boton = [this](const char* nombre, const QString& texto, const QString& ayuda) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nombre));
        b->setToolTip(ayuda);
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a text field
        // would press one. Here Enter in the name field has to start the search.
        b->setAutoDefault(false);
        return b;
    };
    btnAceptar = boton("btnAceptar", QStringLiteral("Aceptar"), QStringLiteral("Aceptar (F10)"));
    btnCancelar = boton("btnCancelar", QStringLiteral("Cancelar"), QStringLiteral("Cancelar (Ctrl+Z)"));
    btnEliminar = boton("btnEliminar", QStringLiteral("Eliminar"), QStringLiteral("Eliminar (Ctrl+D)"));
    btnExit = boton("btnExit", QStringLiteral("x"), QString());

    auto* forma = new QFormLayout;
    forma->addRow(QStringLiteral("Código"), txtCodigo);
    forma->addRow(QStringLiteral("Proveedor"), txtProveedor);
    forma->addRow(QStringLiteral("Dirección"), txtDireccion);
    forma->addRow(QStringLiteral("Teléfono"), txtTelefono);
    forma->addRow(QStringLiteral("Contacto"), txtContacto);
    forma->addRow(QString(), chkHabil);
    auto* botones = new QHBoxLayout;
    for (QPushButton* b : {btnAceptar, btnCancelar, btnEliminar, btnExit}) botones->addWidget(b);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(forma);
    raiz->addLayout(botones);

    connect(btnAceptar, &QPushButton::clicked, this, [this] { btnAceptar_Click(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        LimpiarPantalla();
        txtProveedor->setFocus();
    });
    connect(btnEliminar, &QPushButton::clicked, this, [this] { btnEliminar_Click(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { Salir(); });
    // textEdited reports typing only, not setText(), so filling the fields in buscar() does not
    // count as a change. The check box uses clicked for the same reason.
    for (QLineEdit* t : {txtCodigo, txtProveedor, txtDireccion, txtTelefono, txtContacto})
        connect(t, &QLineEdit::textEdited, this, [this] { cambio(); });
    connect(chkHabil, &QCheckBox::clicked, this, [this] { cambio(); });
    leerTeclasPrimero();
    LimpiarPantalla();
}

// Goes back to the state that requires a search: no key, neither new nor loaded, nothing to save
// and nothing to delete.
void frmProveedores::LimpiarPantalla()
{
    lnIdProveedor = 0;
    for (QLineEdit* t : {txtCodigo, txtProveedor, txtDireccion, txtTelefono, txtContacto}) t->clear();
    lblSave = false;
    lblNuevo = false;
    blCargado = false;
    btnEliminar->setEnabled(false);
}

void frmProveedores::cambio()
{
    // Before a search the typed text is just a search term. A new supplier needs no mark here,
    // because lblSave is already raised when lblNuevo is.
    if (blCargado) lblSave = true;
}

bool frmProveedores::atenderTecla(QKeyEvent* e)
{
    // The mask drops flags such as the keypad's, and the comparisons below then ask for exactly
    // one modifier: Ctrl+Shift+Z is not a cancel, and a plain z is still typed.
    const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    switch (e->key()) {
    case Qt::Key_F10:
        btnAceptar_Click();
        return true;
    case Qt::Key_Z:
        if (mods != Qt::ControlModifier) return false;
        btnCancelar->click();
        return true;
    case Qt::Key_D:
        if (mods != Qt::ControlModifier) return false;
        if (btnEliminar->isEnabled()) btnEliminar_Click();
        return true;
    case Qt::Key_F4:
        if (mods != Qt::AltModifier) return false;
        Salir();
        return true;
    case Qt::Key_Escape:
        MenuAcciones();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The first Enter searches. Once a supplier is loaded or agreed as new, Enter moves on, so
        // the name can be corrected without starting another search.
        if (focusWidget() != txtProveedor) return false;
        if (lblNuevo || blCargado) txtContacto->setFocus();
        else buscar();
        return true;
    default:
        return false;
    }
}

void frmProveedores::buscar()
{
    QString texto = txtProveedor->text();
    int id = -1;
    BuscarDesdeCaja(txtProveedor, 1, id, texto);
    // A negative key means the search ended without a choice, 0 that the name is not in the
    // catalogue, and a positive one is the supplier to load.
    if (id < 0) return;
    if (id == 0) {
        if (MostrarMensaje(QStringLiteral("No existe el proveedor\r") + txtProveedor->text() + QStringLiteral("\r¿Desea crearlo?"),
                           Estilo::SiNo | Estilo::Pregunta, kTitulo)
            != Respuesta::Si) {
            LimpiarPantalla();
            txtProveedor->setFocus();
            return;
        }
        // Raised at once, so that accepting saves the new supplier even if nothing more is typed.
        lblSave = true;
        lblNuevo = true;
        txtContacto->setFocus();
        return;
    }
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT Codigo, Proveedor, Direccion, Tel, Contacto, Estado FROM Proveedores WHERE IdProveedor = ?"),
                              {id});
    if (!q.next()) return;
    txtCodigo->setText(q.value(0).toString());
    txtProveedor->setText(q.value(1).toString());
    txtDireccion->setText(q.value(2).toString());
    txtTelefono->setText(q.value(3).toString());
    txtContacto->setText(q.value(4).toString());
    chkHabil->setChecked(q.value(5).toInt() == 1);
    lnIdProveedor = id;
    blCargado = true;
    // The button's state also governs Ctrl+D and the menu entry, so this one line closes every way
    // to delete supplier 1 from the screen.
    btnEliminar->setEnabled(id != 1);
}

void frmProveedores::btnAceptar_Click()
{
    if (!BuscarAntesDeAceptar(lblNuevo || blCargado, {{txtProveedor, [this] { buscar(); }}}, lblNuevo)) return;
    // Nothing was changed, so accepting acts as a cancel and writes neither the row nor a log
    // entry.
    if (!lblSave) {
        LimpiarPantalla();
        txtProveedor->setFocus();
        return;
    }
    // The fields themselves are rewritten, so the user sees the text as it will be stored: D'Agua
    // becomes D´Agua.
    for (QLineEdit* t : {txtCodigo, txtProveedor, txtDireccion, txtTelefono, txtContacto})
        t->setText(QString(t->text()).replace(QLatin1Char('\''), QStringLiteral("´")));
    if (txtProveedor->text().isEmpty()) {
        MostrarMensaje(QStringLiteral("Escriba el nombre del proveedor."), Estilo::Informacion, kTitulo);
        return;
    }
    // Initialised by position: the order must follow DatosProveedor. Five neighbouring members are
    // QString, so a swapped pair would still compile.
    DatosProveedor d{lblNuevo ? 0 : lnIdProveedor, txtCodigo->text(), txtProveedor->text(), txtDireccion->text(),
                     txtTelefono->text(), txtContacto->text(), chkHabil->isChecked()};
    int id = 0;
    try {
        id = GuardarProveedor(d);
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Aviso"));
        return;
    }
    // In modes 2 and 3 another screen is waiting for a supplier, so saving closes the dialog with
    // its key. Otherwise it stays open for the next one.
    if (modo() == 2 || modo() == 3) {
        llnIdProveedor = id;
        accept();
        return;
    }
    LimpiarPantalla();
    txtProveedor->setFocus();
}

void frmProveedores::btnEliminar_Click()
{
    if (!btnEliminar->isEnabled()) return;
    if (MostrarMensaje(QStringLiteral("¿Desea eliminar al proveedor\r") + txtProveedor->text() + QStringLiteral("?"),
                       Estilo::SiNo | Estilo::Pregunta, QStringLiteral("Pregunta"))
        != Respuesta::Si)
        return;
    try {
        EliminarProveedor(lnIdProveedor, txtProveedor->text());
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Aviso"));
        return;
    }
    LimpiarPantalla();
    txtProveedor->setFocus();
}

void frmProveedores::MenuAcciones()
{
    // Each text is paired with the number the switch below expects, so leaving out the delete
    // entry does not shift the others.
    QVariantList textos{QStringLiteral("Aceptar"), 0, QStringLiteral("Cancelar"), 1};
    if (btnEliminar->isEnabled()) textos << QStringLiteral("Eliminar") << 2;
    textos << QStringLiteral("Salir") << 3;
    switch (ElegirOpcion(this, textos)) {
    case 0: btnAceptar_Click(); break;
    case 1: btnCancelar->click(); break;
    case 2: btnEliminar_Click(); break;
    case 3: Salir(); break;
    default: break;
    }
}

void frmProveedores::Salir()
{
    if (modo() == 2 || modo() == 3) llnIdProveedor = 0;
    reject();
}

void RegistrarPantallasProveedores()
{
    RegistrarPantalla(QStringLiteral("frmProveedores"), [] {
        byLlamada = 1;
        return new frmProveedores;
    });
    RegistrarCrearProveedor([](const QString& nombre) {
        // Must be set before the dialog is built, since its constructor copies the mode. A 3 set
        // by the opener is kept; both values make a save close the dialog.
        if (byLlamada != 3) byLlamada = 2;
        frmProveedores f;
        // Filled in after construction, which ends by clearing the fields and flags. With lblNuevo
        // set, the dialog starts past the search.
        f.txtProveedor->setText(nombre);
        f.lblSave = true;
        f.lblNuevo = true;
        MostrarModal(f);
        return f.llnIdProveedor;
    });
}

int BuscarProveedor(QString& texto)
{
    QString buscado = texto.trimmed();
    int id = -1;
    texto = BuscarEnLista(1, id, buscado);
    if (id < 0) return 0;
    if (id == 0) {
        byLlamada = 2;
        id = CrearProveedor(buscado);
        if (id <= 0) {
            texto.clear();
            return 0;
        }
    }
    // Read back from the table because the name may have been changed in the catalogue before
    // saving; the field gets the stored one.
    QSqlQuery q = EjecutarSql(QStringLiteral("SELECT IdProveedor, Proveedor FROM Proveedores WHERE IdProveedor = ?"), {id});
    if (!q.next()) {
        texto.clear();
        return 0;
    }
    texto = q.value(1).toString();
    return q.value(0).toInt();
}

} // namespace zelbo::compras
