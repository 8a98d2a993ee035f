#include "core/Registro.h"
#include "ui/MarcoDocumento.h"
#include "ui/RegistroFormularios.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace zelbo;

namespace {

// A document screen as the landed ones fill their key maps: the keys every document screen has,
// the same key with and without Alt, a keypad-only key, and one that gives way while a cell edits.
class PantallaPrueba : public MarcoDocumento {
public:
    PantallaPrueba() : MarcoDocumento(QStringLiteral("frmPrueba"), QStringLiteral("Prueba"))
    {
        auto* raiz = new QVBoxLayout(this);
        raiz->addLayout(FilaTitulo());
        txtDocRg = Control<QLineEdit>(this, "txtDocRg", "1,3,NDoc,0");
        raiz->addWidget(txtDocRg);
        btnAceptar = Boton(this, "btnAceptar", QStringLiteral("Aceptar"), QStringLiteral("Aceptar (F10)"));
        raiz->addWidget(btnAceptar);
        const auto anotar = [this](const char* tecla) { return [this, tecla] { hechas << QString::fromLatin1(tecla); }; };
        TeclasDocumento(btnAceptar, anotar("F10"), Qt::Key_Z, anotar("Ctrl+Z"))
            .al(Qt::Key_F4, anotar("F4"))
            .al(Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, anotar("Ctrl+KP-"))
            .al(Qt::Key_Escape, [this] {
                if (editando) return false;
                hechas << QStringLiteral("Esc");
                return true;
            });
        Preparar();
        PonerNombreEmpresa();
    }
    QLineEdit* txtDocRg;
    QPushButton* btnAceptar;
    QStringList hechas;
    bool editando = false;
};

struct CasoTecla {
    const char* nombre;
    Qt::Key tecla;
    Qt::KeyboardModifiers modificadores;
    bool editando;
    QStringList hechas;
    QString escrito; ///< what reached the focused field
    bool cerrada = false;
    bool aceptarHabilitado = true;
};

// The title row: screen name, company name fitted to the line with its shadow, minimise and
// close; the named controls carry their layout tags and the buttons leave the focus alone.
TEST(MarcoDocumento, FilaDeTituloYControles)
{
    const QString empresa = QStringLiteral("Distribuidora de Materiales de Construcción y Ferretería El Tornillo, S.A.");
    GuardarRegistro(QStringLiteral("Name"), empresa, 1);
    PantallaPrueba p;
    p.show();
    EXPECT_EQ(p.objectName(), QStringLiteral("frmPrueba"));
    EXPECT_EQ(p.windowTitle(), QStringLiteral("Prueba"));
    EXPECT_EQ(p.findChild<QLabel*>(QStringLiteral("lblCompany0"))->text(), QStringLiteral("Prueba"));
    EXPECT_EQ(p.lblName[0]->text(), empresa);
    EXPECT_LE(p.lblName[0]->fontMetrics().horizontalAdvance(empresa), 380);
    EXPECT_LT(p.lblName[0]->font().pointSize(), p.txtDocRg->font().pointSize());
    EXPECT_EQ(p.lblName[1]->text(), empresa);
    EXPECT_EQ(p.lblName[1]->font(), p.lblName[0]->font());
    p.PonerTitulo(QStringLiteral("Otra"));
    EXPECT_EQ(p.lblCompany[1]->text(), QStringLiteral("Otra"));
    EXPECT_EQ(TagDe(p.txtDocRg), QStringLiteral("1,3,NDoc,0"));
    EXPECT_EQ(p.btnAceptar->toolTip(), QStringLiteral("Aceptar (F10)"));
    EXPECT_EQ(p.btnAceptar->focusPolicy(), Qt::NoFocus);

    QTest::mouseClick(p.btnMin, Qt::LeftButton);
    EXPECT_TRUE(p.windowState() & Qt::WindowMinimized);
    p.showNormal();
    QTest::mouseClick(p.btnExt, Qt::LeftButton);
    EXPECT_FALSE(p.isVisible());
    GuardarRegistro(QStringLiteral("Name"), QString(), 1);
}

// Keys typed in a field pass the map first; what no entry takes, or an entry declines, reaches
// the field.
TEST(MarcoDocumento, MapaDeTeclas)
{
    const QList<CasoTecla> casos = {
        {"F10 con cualquier modificador", Qt::Key_F10, Qt::ShiftModifier, false, {"F10"}, {}},
        {"F10 con Aceptar deshabilitado", Qt::Key_F10, Qt::NoModifier, false, {}, {}, false, false},
        {"Alt+F4 cierra antes que F4", Qt::Key_F4, Qt::AltModifier, false, {}, {}, true},
        {"F4 solo", Qt::Key_F4, Qt::NoModifier, false, {"F4"}, {}},
        {"Ctrl+F4 cae en F4", Qt::Key_F4, Qt::ControlModifier, false, {"F4"}, {}},
        {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, false, {"Ctrl+Z"}, {}},
        {"Ctrl+Shift+Z no es Ctrl+Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, false, {}, {}},
        {"una z se escribe", Qt::Key_Z, Qt::NoModifier, false, {}, "z"},
        {"Ctrl+- del teclado numérico", Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, false, {"Ctrl+KP-"}, {}},
        {"Ctrl+- de la fila de letras no", Qt::Key_Minus, Qt::ControlModifier, false, {}, {}},
        {"Esc abre el menú", Qt::Key_Escape, Qt::NoModifier, false, {"Esc"}, {}},
        {"Esc es del editor abierto", Qt::Key_Escape, Qt::NoModifier, true, {}, {}},
    };
    for (const CasoTecla& c : casos) {
        SCOPED_TRACE(c.nombre);
        PantallaPrueba p;
        p.show();
        p.editando = c.editando;
        p.btnAceptar->setEnabled(c.aceptarHabilitado);
        p.txtDocRg->setFocus();
        QTest::keyClick(p.txtDocRg, c.tecla, c.modificadores);
        EXPECT_EQ(p.hechas, c.hechas);
        EXPECT_EQ(p.txtDocRg->text(), c.escrito);
        EXPECT_EQ(p.isHidden(), c.cerrada);
    }
    // A key sent to the screen itself, with no field involved, goes through the same map.
    PantallaPrueba p;
    QTest::keyClick(&p, Qt::Key_F10);
    EXPECT_EQ(p.hechas, QStringList{QStringLiteral("F10")});
}

} // namespace
