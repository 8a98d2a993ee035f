// The yardstick of the start-up benchmark: a Qt program that shows one label and nothing else,
// and reports its first paint as the program does.

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <cstdio>
#include <ctime>

namespace {

class AlPintar : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QLabel::paintEvent(e);
        if (avisado_) return;
        avisado_ = true;
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        std::printf("pintado %lld\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
        std::fflush(stdout);
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    }

private:
    bool avisado_ = false;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    AlPintar etiqueta(QStringLiteral("Zelbo"));
    etiqueta.show();
    return app.exec();
}
