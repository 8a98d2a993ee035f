#include "support/AvisosPrueba.h"

#include "core/Registro.h"
#include "ui/AvisosRed.h"

#include <QUdpSocket>

namespace prueba {

void AjustarAvisosLocales()
{
    zelbo::AvisosRed::limitarALocal(true);
    // A port the system hands out is free now; parallel test programs get different ones.
    static const quint16 puerto = [] {
        QUdpSocket libre;
        libre.bind(QHostAddress::LocalHost, 0);
        return libre.localPort();
    }();
    zelbo::GuardarRegistro(QString::fromLatin1(zelbo::kAvisosDireccion), QStringLiteral("127.0.0.1"), 2);
    zelbo::GuardarRegistro(QString::fromLatin1(zelbo::kAvisosPuerto), QString::number(puerto), 2);
}

} // namespace prueba
