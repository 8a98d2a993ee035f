#include "ui/AvisosRed.h"

#include "core/ArchivosBase.h"
#include "core/Conversion.h"
#include "core/Globales.h"
#include "core/Registro.h"
#include "ui/Modulos.h"
#include "ui/ServiciosVentana.h"

#include <QFileInfo>
#include <QNetworkDatagram>
#include <memory>

namespace zelbo {

namespace {
bool soloLocal_ = false;
std::unique_ptr<AvisosRed> proceso_;

QString archivoSonido(const QString& cabeza)
{
    if (cabeza == QLatin1String("ACAJA")) return QStringLiteral("Audio/Caja.wav");
    if (cabeza == QLatin1String("ADESP")) return QStringLiteral("Audio/Despacho.wav");
    if (cabeza == QLatin1String("ORDEN")) return QStringLiteral("Audio/Orden.wav");
    return QString();
}
} // namespace

AvisosRed::AvisosRed(QObject* padre) : QObject(padre)
{
    connect(&socket_, &QUdpSocket::readyRead, this, &AvisosRed::leer);
}

AvisosRed::~AvisosRed() = default;

void AvisosRed::limitarALocal(bool si) { soloLocal_ = si; }

QString AvisosRed::cabeza(const QString& datagrama) { return datagrama.left(5).toUpper(); }

bool AvisosRed::abrir()
{
    if (abierto()) return true;
    const QString direccion = LeerRegistro(QString::fromLatin1(kAvisosDireccion), 2).trimmed();
    destino_ = QHostAddress(direccion.isEmpty() ? QStringLiteral("255.255.255.255") : direccion);
    const int puerto = int(Val(LeerRegistro(QString::fromLatin1(kAvisosPuerto), 2)));
    puerto_ = puerto > 0 && puerto < 65536 ? quint16(puerto) : quint16(2345);
    const int escucha = int(Val(LeerRegistro(QString::fromLatin1(kAvisosPuertoLocal), 2)));
    puertoLocal_ = escucha > 0 && escucha < 65536 ? quint16(escucha) : puerto_;
    if (destino_.isNull() || (soloLocal_ && !destino_.isLoopback())) return false;
    // A loopback destination listens on loopback only; otherwise on every interface, as the
    // other stations' broadcasts arrive there. Several copies on one machine share the port.
    const QHostAddress local = destino_.isLoopback() ? QHostAddress(QHostAddress::LocalHost)
                                                     : QHostAddress(QHostAddress::AnyIPv4);
    if (!socket_.bind(local, puertoLocal_, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        socket_.close();
        return false;
    }
    enviar(QStringLiteral("CONEX") + NombreEquipo());
    return true;
}

void AvisosRed::cerrar()
{
    socket_.close();
}

void AvisosRed::enviar(const QString& comando)
{
    if (!abierto()) return;
    if (soloLocal_ && !destino_.isLoopback()) return;
    // A failed send loses a notice, never work: the receivers read the database again anyway.
    if (socket_.writeDatagram(comando.toUtf8(), destino_, puerto_) >= 0) enviados_ << comando;
}

void AvisosRed::suscribir(QObject* receptor, const QString& cabeza, std::function<void()> reaccion)
{
    suscripciones_.push_back({receptor, cabeza.toUpper(), std::move(reaccion)});
}

void AvisosRed::leer()
{
    while (socket_.hasPendingDatagrams()) {
        const QNetworkDatagram d = socket_.receiveDatagram();
        const QString c = cabeza(QString::fromUtf8(d.data()));
        // "CONEX" only told the original sockets whom to answer; every send here goes to the
        // configured address, so it asks nothing of this one.
        if (c.size() < 5 || c == QLatin1String("CONEX")) continue;
        std::erase_if(suscripciones_, [](const Suscripcion& s) { return s.receptor.isNull(); });
        std::vector<std::function<void()>> reacciones;
        for (const Suscripcion& s : suscripciones_)
            if (s.cabeza == c) reacciones.push_back(s.reaccion);
        if (reacciones.empty()) continue;
        sonar(c);
        // A reaction may open a dialog or subscribe again: work on a copy.
        for (const auto& r : reacciones) r();
    }
}

void AvisosRed::sonar(const QString& cabeza)
{
    const QString archivo = archivoSonido(cabeza);
    if (archivo.isEmpty()) return;
    const QString ruta = stRutaApp + archivo;
    // The sound library reads the file: one that is the database would lose it its locks.
    if (!QFileInfo::exists(ruta) || EsArchivoDeBaseAbierta(ruta)) return;
    QObject*& efecto = sonidos_[ruta];
    if (!efecto) {
        // Without the sound library the notice still does its work, silently.
        const auto crear = reinterpret_cast<FnCrearSonido>(FuncionDeModulo("zelbo_sonido", "zelbo_crear_sonido"));
        if (!crear) return;
        efecto = crear(ruta, this);
    }
    QMetaObject::invokeMethod(efecto, "play");
}

AvisosRed* IniciarAvisosEstacion()
{
    if (!proceso_) proceso_ = std::make_unique<AvisosRed>();
    if (!proceso_->abrir()) return nullptr;
    InstalarAvisosEstacion(proceso_.get());
    blWinsockActivo = true;
    return proceso_.get();
}

AvisosRed* AvisosEstacionActivos()
{
    return proceso_ && proceso_->abierto() ? proceso_.get() : nullptr;
}

void CerrarAvisosEstacion()
{
    if (!proceso_) return;
    InstalarAvisosEstacion(nullptr);
    proceso_.reset();
    blWinsockActivo = false;
}

} // namespace zelbo
