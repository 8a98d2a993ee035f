/*
 * Creates, edits and deletes the users of the system with their role, menu permissions and report
 * rights. Buscar turns the typed name into an id: an existing user goes to Cargar, an unknown one
 * may become a new user. Edits set cambiado_, and Aceptar validates the fields, gathers them in a
 * DatosUsuario and hands it to GuardarUsuario, which writes the row and its log entry in one
 * transaction. Report ticks live in derechos_, of which the list shows one category at a time;
 * they are stored as text by GenerarDerechos and read back by CargarDerechos. LimpiarUsuario
 * returns the screen to its empty state between users.
 */
#include "shell/frmUsuarios.h"

#include "core/Claves.h"
#include "core/Conexion.h"
#include "ui/Pantalla.h"
#include "core/Conversion.h"
#include "ui/Dialogos.h"
#include "ui/EntradasDialogo.h"
#include "ui/frmMenu.h"
#include "core/Globales.h"
#include "core/mdlPrincipal.h"
#include "shell/Acceso.h"
#include "shell/Ajustes.h"
#include "shell/Sesion.h"
#include "shell/frmMnu.h"
#include "schema/Codigos.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <algorithm>

namespace zelbo {

// Builds the code from the first, third and fifth characters, taking the last one when there is no
// fifth: "Clientes" gives "Cin" and "Caja" gives "Cja". CargarDerechos cuts the code off as three
// characters, which holds for titles of three characters or more. Changing this rule would make
// rights already stored unreadable.
QString CodigoCategoria(const QString& titulo)
{
    if (titulo.isEmpty()) return {};
    QString c = titulo.left(1);
    if (titulo.size() > 2) c += titulo.at(2);
    c += titulo.size() > 4 ? titulo.at(4) : titulo.back();
    return c;
}

QStringList CategoriasReportes()
{
    QStringList c = {QStringLiteral("Caja"),     QStringLiteral("Salas de Venta"), QStringLiteral("Clientes"),
                     QStringLiteral("Productos"), QStringLiteral("Proveedores"),   QStringLiteral("Bodegas")};
    // The sellers' category is offered only while that feature is on, under the title
    // TituloVendedores() gives, so its place in the sorted list can vary.
    if (VendedoresActivos()) c << TituloVendedores();
    c << QStringLiteral("Ventas") << QStringLiteral("Compras") << QStringLiteral("Servicios") << QStringLiteral("Usuarios")
      << QStringLiteral("Cuentas") << QStringLiteral("Gastos");
    std::sort(c.begin(), c.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return c;
}

QList<DerechoReporte> ListaDerechos(const QStringList& categorias)
{
    QList<DerechoReporte> l;
    // Each report is one bit of its category's number, tried from 65536 (bit 16) down to 1. Bits
    // for which there is no title are skipped, and every right starts unticked.
    for (const QString& cat : categorias)
        for (long bit = 65536; bit >= 1; bit /= 2) {
            const QString titulo = TituloDeReporte(cat, bit);
            if (!titulo.isEmpty()) l.append({int(bit), false, cat, titulo});
        }
    return l;
}

// Adds up the ticked bits of each category and writes code, sum and comma. With reports 4 and 1 of
// "Caja" ticked the result is "Cja5,". Categories with nothing ticked are left out, so no ticks at
// all gives an empty string.
QString GenerarDerechos(const QList<DerechoReporte>& lista, const QStringList& categorias)
{
    QString t;
    for (const QString& cat : categorias) {
        long suma = 0;
        for (const DerechoReporte& d : lista)
            if (d.Categoria == cat && d.Valor) suma += d.IdReporte;
        if (suma > 0) t += CodigoCategoria(cat) + QString::number(suma) + QLatin1Char(',');
    }
    return t;
}

// Reverses GenerarDerechos: "Cja5," splits into the code "Cja" and the number 5, which ticks the
// reports with bits 4 and 1 but not 2. It only sets ticks and never clears them, so those already
// in the list remain.
void CargarDerechos(const QString& texto, QList<DerechoReporte>& lista)
{
    QString t = texto;
    if (t.trimmed().isEmpty()) return;
    const int n = mdlPrincipal::ContarCampos(t, QStringLiteral(","));
    for (int i = 1; i <= n; ++i) {
        const QString campo = mdlPrincipal::ObtenerCampo(t, QStringLiteral(","), i);
        const long valor = long(Val(campo.mid(3)));
        const QString titulo = TituloDeCategoria(campo.left(3));
        // A code that matches no category title is skipped, and the remaining fields are still
        // read.
        if (titulo.isEmpty()) continue;
        for (DerechoReporte& d : lista)
            if (d.Categoria == titulo && (valor & d.IdReporte)) d.Valor = true;
    }
}

// Inserts when IdUsuario is 0, otherwise updates, and returns the id used. The role is kept in the
// column IdEmpleado and the report rights in Valor1. Errors leave as ErrorBaseDatos, with nothing
// stored, for the caller to show.
int GuardarUsuario(const DatosUsuario& d)
{
    Transaccion t;
    const bool nuevo = d.IdUsuario == 0;
    // For a new user the id compared is 0, so any row with this name counts; for an existing one
    // his own row is left out.
    if (ValorSql(QStringLiteral("SELECT COUNT(*) FROM Usuarios WHERE Usuario = ? AND IdUsuario <> ?"), {d.Usuario, d.IdUsuario})
            .toInt()
        > 0)
        throw ErrorBaseDatos(QStringLiteral("23505"), QStringLiteral("Ya existe el usuario."));
    int id = d.IdUsuario;
    const QVariant estado = d.Habilitado ? 1 : 0;
    if (nuevo) {
        // MAX is null on an empty table, so the first user gets 1; after that the new id is the
        // highest plus one, for example 8 after 7.
        const QVariant max = ValorSql(QStringLiteral("SELECT MAX(IdUsuario) FROM Usuarios"));
        id = max.isNull() ? 1 : max.toInt() + 1;
        EjecutarComando(QStringLiteral("INSERT INTO Usuarios (IdUsuario, IdEmpleado, Nombre, Usuario, Clave, Permisos, "
                                       "Estado, Valor1) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                        {id, d.Rol, d.Nombre, d.Usuario, HashClave(d.Clave), d.Permisos, estado, d.Derechos});
    } else if (d.Clave.isEmpty()) {
        // With no password typed, the Clave column is left out of the update and the stored hash
        // survives; hashing the empty text would replace it. The bound values must follow the
        // order of the placeholders, which differs between the three statements.
        EjecutarComando(QStringLiteral("UPDATE Usuarios SET Nombre = ?, Usuario = ?, Permisos = ?, Estado = ?, "
                                       "IdEmpleado = ?, Valor1 = ? WHERE IdUsuario = ?"),
                        {d.Nombre, d.Usuario, d.Permisos, estado, d.Rol, d.Derechos, id});
    } else {
        EjecutarComando(QStringLiteral("UPDATE Usuarios SET Nombre = ?, Usuario = ?, Clave = ?, Permisos = ?, Estado = ?, "
                                       "IdEmpleado = ?, Valor1 = ? WHERE IdUsuario = ?"),
                        {d.Nombre, d.Usuario, HashClave(d.Clave), d.Permisos, estado, d.Rol, d.Derechos, id});
    }
    const QString texto = (nuevo ? QStringLiteral("Creación de usuario, Nombre:") : QStringLiteral("Actualización de usuario, Nombre:"))
                          + d.Nombre + QStringLiteral(",  usuario:") + d.Usuario;
    if (RegistrarMovimiento(id, QStringLiteral("HH:mm"), QString::fromLatin1(codigos::CodigosTablasMov::Usuarios), texto) == 0)
        t.confirmar(); // rolls back and throws why the log row was refused
    t.confirmar();
    return id;
}

// Deletes the row and logs it in the same transaction. The log row is written under 0, and its
// text tells which user was removed.
void EliminarUsuario(int idUsuario, const QString& nombre, const QString& usuario)
{
    Transaccion t;
    EjecutarComando(QStringLiteral("DELETE FROM Usuarios WHERE IdUsuario = ?"), {idUsuario});
    if (RegistrarMovimiento(0, QStringLiteral("HH:mm"), QString::fromLatin1(codigos::CodigosTablasMov::Usuarios),
                            QStringLiteral("Eliminación del Usuario, Nombre:") + nombre + QStringLiteral(", usuario:") + usuario)
        == 0)
        t.confirmar(); // rolls back and throws why the log row was refused
    t.confirmar();
}

namespace {

QPushButton* boton(QWidget* padre, const char* nombre, const QString& texto, const QString& ayuda)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setToolTip(ayuda);
    // Keeps Enter in a field from pressing a button, which QDialog would otherwise allow.
    b->setAutoDefault(false);
    return b;
}

} // namespace

frmUsuarios::frmUsuarios(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUsuarios"));
    setWindowTitle(QStringLiteral("Usuarios"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto* g = new QGridLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Usuarios"), this);
    txtNombre = new QLineEdit(this);
    txtNombre->setObjectName(QStringLiteral("txtNombre"));
    txtUsuario = new QLineEdit(this);
    txtUsuario->setObjectName(QStringLiteral("txtUsuario"));
    txtClave = new QLineEdit(this);
    txtClave->setObjectName(QStringLiteral("txtClave"));
    txtClave->setEchoMode(QLineEdit::Password);
    cmbRol = new QComboBox(this);
    cmbRol->setObjectName(QStringLiteral("cmbRol"));
    // The position is the role number stored for the user: 0 Usuario, 1 Supervisor, 2 Limitado.
    // Reordering these items would change the meaning of saved roles.
    cmbRol->addItems({QStringLiteral("Usuario"), QStringLiteral("Supervisor"), QStringLiteral("Limitado")});
    chkHabil = new QCheckBox(QStringLiteral("Habilitado"), this);
    chkHabil->setObjectName(QStringLiteral("chkHabil"));
    chkHabil->setChecked(true);
    lstPermisos = new QListWidget(this);
    lstPermisos->setObjectName(QStringLiteral("lstPermisos"));
    btnSelPer = boton(this, "btnSelPer", QStringLiteral("Seleccionar Todo"), QStringLiteral("Selecciona todo"));
    cmbTipoR = new QComboBox(this);
    cmbTipoR->setObjectName(QStringLiteral("cmbTipoR"));
    lstReportes = new QListWidget(this);
    lstReportes->setObjectName(QStringLiteral("lstReportes"));
    btnSelRep = boton(this, "btnSelRep", QStringLiteral("Seleccionar Todo"), QStringLiteral("Selecciona todo"));
    btnAceptar = boton(this, "btnAceptar", QStringLiteral("Aceptar"), QStringLiteral("Aceptar (F10)"));
    btnEliminar = boton(this, "btnEliminar", QStringLiteral("Eliminar"), QStringLiteral("Eliminar (Ctrl+D)"));
    btnCancelar = boton(this, "btnCancelar", QStringLiteral("Cancelar"), QStringLiteral("Cancelar (Ctrl+Z)"));
    btnExit = boton(this, "btnExit", QStringLiteral("x"), QString());

    g->addWidget(titulo, 0, 0, 1, 3);
    g->addWidget(btnExit, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Nombre"), this), 1, 0);
    g->addWidget(txtNombre, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Usuario"), this), 2, 0);
    g->addWidget(txtUsuario, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Clave"), this), 2, 2);
    g->addWidget(txtClave, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Tipo Usuario"), this), 3, 0);
    g->addWidget(cmbRol, 3, 1);
    g->addWidget(chkHabil, 3, 3);
    g->addWidget(new QLabel(QStringLiteral("Permisos"), this), 4, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Reportes"), this), 4, 2, 1, 2);
    g->addWidget(lstPermisos, 5, 0, 2, 2);
    g->addWidget(cmbTipoR, 5, 2, 1, 2);
    g->addWidget(lstReportes, 6, 2, 1, 2);
    g->addWidget(btnSelPer, 7, 0);
    g->addWidget(btnSelRep, 7, 2);
    g->addWidget(btnAceptar, 8, 1);
    g->addWidget(btnEliminar, 8, 2);
    g->addWidget(btnCancelar, 8, 3);

    // Rights of switched-off features are not offered.
    for (QAction* a : Mnu().Entradas()) {
        // Permissions come from the menu itself: entries whose name starts with "sbm" and whose
        // data evaluates to 0.
        if (!a->objectName().startsWith(QLatin1String("sbm")) || Val(a->data().toString()) != 0) continue;
        auto* it = new QListWidgetItem(a->text(), lstPermisos);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
        // codigos_ runs parallel to the rows of lstPermisos, so row i has the code codigos_[i];
        // Cargar and Aceptar rely on it. The code is the action's name without its "sbm" prefix.
        codigos_ << a->objectName().mid(3);
    }
    lstPermisos->setProperty("codigos", codigos_.join(QLatin1Char(',')) + QLatin1Char(','));

    for (QLineEdit* e : {txtNombre, txtUsuario, txtClave}) {
        e->installEventFilter(this);
        // textEdited fires for typing but not for setText, so filling the field from the database
        // does not count as a change. The signals clicked and activated below are chosen to the
        // same effect.
        connect(e, &QLineEdit::textEdited, this, [this] { marcarCambio(); });
    }
    connect(chkHabil, &QCheckBox::clicked, this, [this] { marcarCambio(); });
    connect(cmbRol, qOverload<int>(&QComboBox::activated), this, [this] { marcarCambio(); });
    // Unlike those signals, itemChanged also fires when code sets a check mark, so both handlers
    // run while the lists are being filled and depend on the state flags to tell the difference.
    connect(lstPermisos, &QListWidget::itemChanged, this, &frmUsuarios::permisoMarcado);
    connect(lstReportes, &QListWidget::itemChanged, this, &frmUsuarios::reporteMarcado);
    connect(cmbTipoR, qOverload<int>(&QComboBox::currentIndexChanged), this, &frmUsuarios::mostrarCategoria);
    // Each press switches between ticking all and clearing all. Every item that changes passes
    // through permisoMarcado, which also updates the report controls.
    connect(btnSelPer, &QPushButton::clicked, this, [this] {
        todosPermisos_ = !todosPermisos_;
        for (int i = 0; i < lstPermisos->count(); ++i)
            lstPermisos->item(i)->setCheckState(todosPermisos_ ? Qt::Checked : Qt::Unchecked);
    });
    connect(btnSelRep, &QPushButton::clicked, this, &frmUsuarios::seleccionarReportes);
    connect(btnAceptar, &QPushButton::clicked, this, &frmUsuarios::Aceptar);
    connect(btnEliminar, &QPushButton::clicked, this, &frmUsuarios::Eliminar);
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        LimpiarUsuario();
        txtNombre->setFocus();
    });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // Must follow the connections, because clearing the permissions relies on permisoMarcado to
    // disable the report controls.
    LimpiarUsuario();
    PrepararPantalla(this, {.arrastrarEn800x600 = true, .cualquierBoton = true, .menuVentanas = false});
}

// Counts an edit only when a user is loaded, or when a new one is being entered and the caller
// asks for that too. On the empty screen it does nothing.
void frmUsuarios::marcarCambio(bool tambienNuevo)
{
    if (cargado_ || (tambienNuevo && nuevo_)) cambiado_ = true;
}

void frmUsuarios::permisoMarcado(QListWidgetItem* item)
{
    marcarCambio();
    // The row is recognised by its visible text. Its tick decides whether the report controls are
    // usable, and Aceptar later reads that enabled state.
    if (item->text() != QLatin1String("Reportes")) return;
    const bool si = item->checkState() == Qt::Checked;
    for (QWidget* w : std::initializer_list<QWidget*>{cmbTipoR, lstReportes, btnSelRep}) w->setEnabled(si);
}

void frmUsuarios::reporteMarcado(QListWidgetItem* item)
{
    if (llenando_) return;
    // Kept even before the name is looked up: the user it becomes takes it.
    if (cargado_ || nuevo_) cambiado_ = true;
    // Rows are sorted for display, so their position says nothing about derechos_; the right is
    // found by category and title instead.
    const QString cat = cmbTipoR->currentText();
    for (DerechoReporte& d : derechos_)
        if (d.Categoria == cat && d.Reporte == item->text()) d.Valor = item->checkState() == Qt::Checked;
}

void frmUsuarios::seleccionarReportes()
{
    if (!(cargado_ || nuevo_) || llenando_) return;
    cambiado_ = true;
    todosReportes_ = !todosReportes_;
    // Acts on the reports of all categories, not just the one shown; mostrarCategoria then redraws
    // the visible rows.
    for (DerechoReporte& d : derechos_) d.Valor = todosReportes_;
    mostrarCategoria();
}

void frmUsuarios::mostrarCategoria()
{
    // Adding rows fires itemChanged; with this flag set reporteMarcado ignores it, where otherwise
    // showing a category would mark the user as changed.
    llenando_ = true;
    lstReportes->clear();
    // The rows are sorted in a copy, so the order of derechos_ stays as ListaDerechos made it.
    QList<DerechoReporte> filas;
    for (const DerechoReporte& d : derechos_)
        if (d.Categoria == cmbTipoR->currentText()) filas << d;
    std::sort(filas.begin(), filas.end(), [](const DerechoReporte& a, const DerechoReporte& b) {
        return a.Reporte.compare(b.Reporte, Qt::CaseInsensitive) < 0;
    });
    for (const DerechoReporte& d : filas) {
        auto* it = new QListWidgetItem(d.Reporte, lstReportes);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(d.Valor ? Qt::Checked : Qt::Unchecked);
    }
    llenando_ = false;
}

void frmUsuarios::LlenarReportes()
{
    llenando_ = true;
    cmbTipoR->clear();
    lstReportes->clear();
    const QStringList categorias = CategoriasReportes();
    // The rights must be rebuilt before the combo is filled: adding the first item to an empty
    // combo selects it, which calls mostrarCategoria, and that reads derechos_.
    derechos_ = ListaDerechos(categorias);
    cmbTipoR->addItems(categorias);
    // With no category selected the current text is empty and matches no right, so the report list
    // ends up empty.
    cmbTipoR->setCurrentIndex(-1);
    llenando_ = false;
}

void frmUsuarios::LimpiarUsuario()
{
    idUsuario_ = 0;
    txtClave->clear();
    txtNombre->clear();
    txtUsuario->clear();
    // The flags are reset before the permissions are touched, so that the itemChanged signals
    // below do not mark the cleared screen as changed.
    cambiado_ = nuevo_ = cargado_ = llenando_ = false;
    cmbRol->setCurrentIndex(0);
    btnEliminar->setEnabled(false);
    for (int i = 0; i < lstPermisos->count(); ++i) {
        QListWidgetItem* it = lstPermisos->item(i);
        // Ticking first guarantees a real change when the next line unticks. Setting a state the
        // item already has fires no signal, and the report controls would then stay enabled, as
        // they are when the dialog is first built.
        if (it->text() == QLatin1String("Reportes")) it->setCheckState(Qt::Checked);
        it->setCheckState(Qt::Unchecked);
    }
    enterAvanza_ = false;
    LlenarReportes();
}

// Resolves the name to an id, through the function in buscar when one is set and BuscarEnLista
// otherwise. A positive id is loaded, 0 means that no such user exists, and a negative one ends
// the search with just the text put back.
void frmUsuarios::Buscar()
{
    QString texto = txtNombre->text().trimmed();
    int id = 0;
    try {
        if (buscar) id = buscar(texto);
        else texto = BuscarEnLista(8, id, texto);
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Usuarios"));
        return;
    }
    txtNombre->setText(texto);
    if (id < 0) return;
    if (id == 0) {
        if (MostrarMensaje(QStringLiteral("No existe el usuario con el nombre\r\n") + texto + QStringLiteral("\r\n¿Desea crearlo?"),
                           Estilo::SiNo | Estilo::Pregunta, QStringLiteral("Usuarios"))
            == Respuesta::Si) {
            // A new user counts as changed from the start, so Aceptar goes on to save him even if
            // nothing else is edited.
            nuevo_ = cambiado_ = true;
            txtUsuario->setFocus();
            // From here on Enter in the name field moves to the next field instead of searching
            // again.
            enterAvanza_ = true;
        } else {
            LimpiarUsuario();
            txtNombre->setFocus();
        }
        return;
    }
    Cargar(id);
}

void frmUsuarios::Cargar(int id)
{
    // Loading starts from the empty screen and is no change of its own.
    if (cargado_ || nuevo_) LimpiarUsuario();
    try {
        QSqlQuery q = EjecutarSql(
            QStringLiteral("SELECT Nombre, Usuario, Estado, IdEmpleado, Permisos, Valor1 FROM Usuarios WHERE IdUsuario = ?"), {id});
        if (!q.next()) return;
        idUsuario_ = id;
        txtNombre->setText(q.value(0).toString());
        txtUsuario->setText(q.value(1).toString());
        // The stored password is never shown; an empty field keeps it.
        txtClave->clear();
        txtClave->setPlaceholderText(QString());
        chkHabil->setChecked(q.value(2).toInt() != 0);
        // A role outside the list is brought to the nearest end, so 5 becomes 2 and -1 becomes 0;
        // a null reads as 0.
        cmbRol->setCurrentIndex(std::clamp(q.value(3).toInt(), 0, 2));
        // The permissions are stored as codes joined without a separator, so each row looks for
        // its own code in the text, case included.
        const QString permisos = q.value(4).toString();
        for (int i = 0; i < lstPermisos->count(); ++i)
            lstPermisos->item(i)->setCheckState(!permisos.isEmpty() && permisos.contains(codigos_.at(i), Qt::CaseSensitive)
                                                    ? Qt::Checked
                                                    : Qt::Unchecked);
        // The user who is logged in cannot be deleted.
        btnEliminar->setEnabled(id != sgIdUsuario);
        // Set only after the permissions are ticked; earlier, each tick would have passed through
        // marcarCambio and counted as an edit.
        cargado_ = true;
        enterAvanza_ = true;
        CargarDerechos(q.value(5).toString(), derechos_);
        mostrarCategoria();
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Usuarios"));
    }
}

// Cleans the three texts, then checks name, log-in name, password and role, stopping at the first
// failure with a message and the focus on that field. Aceptar saves what is in the fields
// afterwards, so the cleaned texts are the ones stored.
bool frmUsuarios::ValidarUsuario()
{
    for (QLineEdit* e : {txtNombre, txtUsuario, txtClave}) e->setText(e->text().replace(QLatin1Char('\''), QStringLiteral("´")).trimmed());
    const QString titulo = QStringLiteral("Usuarios");
    // The reserved name is refused in any case, for loaded users as well as new ones.
    if (txtNombre->text().isEmpty() || txtNombre->text().compare(QLatin1String("ADMINISTRADOR"), Qt::CaseInsensitive) == 0) {
        MostrarMensaje(txtNombre->text().isEmpty() ? QStringLiteral("Escriba el nombre del usuario.")
                                                   : QStringLiteral("El nombre ADMINISTRADOR está reservado: escriba otro."),
                       Estilo::Pregunta, titulo);
        txtNombre->setFocus();
        return false;
    }
    if (txtUsuario->text().isEmpty() || txtUsuario->text().compare(QLatin1String("ADMINISTRADOR"), Qt::CaseInsensitive) == 0) {
        MostrarMensaje(txtUsuario->text().isEmpty() ? QStringLiteral("Escriba el usuario con que entrará al sistema.")
                                                    : QStringLiteral("El usuario ADMINISTRADOR está reservado: escriba otro."),
                       Estilo::Pregunta, titulo);
        txtUsuario->setFocus();
        return false;
    }
    // An existing user keeps his password when the field is left empty.
    if ((idUsuario_ == 0 || !txtClave->text().isEmpty()) && !ReglaClave(txtClave->text()).isEmpty()) {
        MostrarMensaje(ReglaClave(txtClave->text()), Estilo::Informacion, titulo);
        txtClave->setFocus();
        return false;
    }
    if (cmbRol->currentIndex() < 0) {
        MostrarMensaje(QStringLiteral("Asigne el tipo de usuario."), Estilo::Informacion, titulo);
        cmbRol->setFocus();
        return false;
    }
    return true;
}

void frmUsuarios::Aceptar()
{
    // A form filled in without looking the name up is a new user: asked for like one, never dropped.
    if (!cargado_ && !nuevo_
        && !(txtNombre->text().trimmed().isEmpty() && txtUsuario->text().isEmpty() && txtClave->text().isEmpty())) {
        Buscar();
        // Going on requires that the search ended in a new user. If it loaded an existing one, his
        // data is now on the screen and must not be saved unseen; if it was declined or failed,
        // there is nothing to save.
        if (!nuevo_) return;
    }
    // Nothing was edited, so the screen is cleared without writing a row or a log entry.
    if (!cambiado_) {
        LimpiarUsuario();
        txtNombre->setFocus();
        return;
    }
    if (!ValidarUsuario()) return;
    DatosUsuario d;
    // Still 0 for a new user, which is what makes GuardarUsuario insert instead of update.
    d.IdUsuario = idUsuario_;
    d.Rol = cmbRol->currentIndex();
    d.Nombre = txtNombre->text();
    d.Usuario = txtUsuario->text();
    d.Clave = txtClave->text();
    d.Habilitado = chkHabil->isChecked();
    // The list is enabled only while the "Reportes" permission is ticked. Without it the rights
    // are saved empty, even if derechos_ still holds ticks.
    d.Derechos = lstReportes->isEnabled() ? GenerarDerechos(derechos_, CategoriasReportes()) : QString();
    for (int i = 0; i < lstPermisos->count(); ++i)
        if (lstPermisos->item(i)->checkState() == Qt::Checked) d.Permisos += codigos_.at(i);
    try {
        GuardarUsuario(d);
    } catch (const ErrorBaseDatos& e) {
        if (e.esClaveDuplicada())
            MostrarMensaje(QStringLiteral("Ya existe el usuario."), Estilo::Critico, QStringLiteral("Usuarios"));
        else
            MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Usuarios"));
        // The form keeps its contents after a failure, so the user can correct them and try again.
        return;
    }
    LimpiarUsuario();
    txtNombre->setFocus();
}

void frmUsuarios::Eliminar()
{
    if (idUsuario_ == 0) return;
    // The button is already disabled for this user, but the Escape menu offers the deletion for
    // any loaded user, so the check is needed here too.
    if (idUsuario_ == sgIdUsuario) {
        MostrarMensaje(QStringLiteral("No puede eliminar el usuario con el que inició la sesión."), Estilo::Exclamacion,
                       QStringLiteral("Usuarios"));
        return;
    }
    if (MostrarMensaje(QStringLiteral("¿Desea eliminar al usuario\r\n") + txtUsuario->text() + QStringLiteral("?"),
                       Estilo::SiNo | Estilo::Pregunta, QStringLiteral("Pregunta"))
        != Respuesta::Si)
        return;
    try {
        EliminarUsuario(idUsuario_, txtNombre->text(), txtUsuario->text());
    } catch (const ErrorBaseDatos& e) {
        MostrarMensaje(e.descripcion, Estilo::Critico, QStringLiteral("Aviso"));
        return;
    }
    LimpiarUsuario();
    txtNombre->setFocus();
}

void frmUsuarios::MenuAcciones()
{
    const bool existente = idUsuario_ != 0;
    // "Eliminar" is offered only for a loaded user and shifts "Salir" from position 2 to 3, so
    // case 2 below means delete or leave depending on existente.
    QVariantList op = {QStringLiteral("Aceptar"), QStringLiteral("Cancelar")};
    if (existente) op << QStringLiteral("Eliminar");
    op << QStringLiteral("Salir");
    switch (ElegirOpcion(this, op)) {
    case 0: return Aceptar();
    case 1:
        LimpiarUsuario();
        txtNombre->setFocus();
        return;
    case 2: return existente ? Eliminar() : reject();
    case 3: return reject();
    default: return;
    }
}

void frmUsuarios::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) return MenuAcciones();
    QDialog::keyPressEvent(e);
}

bool frmUsuarios::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    // The first Enter in the name field runs the search. Once a user is loaded or being created,
    // enterAvanza_ is set and Enter falls through to the next test.
    if (o == txtNombre && enter && !enterAvanza_ && !cargado_ && !nuevo_) {
        Buscar();
        return true;
    }
    if ((enter && (o != txtNombre || enterAvanza_)) || k->key() == Qt::Key_Down) {
        focusNextChild();
        return true;
    }
    // The name is the first field, so Up does not leave it; in the other two it goes back one.
    if (k->key() == Qt::Key_Up && o != txtNombre) {
        focusPreviousChild();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

} // namespace zelbo
