// A simulated VR7 on a TCP port (and optionally a pseudo-terminal), to try the program
// without a device. Not part of the product.
#include "Vr7Simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

// Every option goes into the simulator's state before the port opens, so the first client already
// meets the chosen settings. An unreadable clock offset, or a port or pseudo-terminal that can't
// be opened, ends the run with code 1.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vr7-simulator"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("VR7 simulé : répond aux commandes et diffuse ses voies."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port TCP d'écoute (2101 par défaut)."),
                                        QStringLiteral("port"), QStringLiteral("2101"));
    const QCommandLineOption ptyOption(QStringLiteral("pty"), QStringLiteral("Ouvre aussi un pseudo-terminal (liaison série)."));
    const QCommandLineOption rateOption(QStringLiteral("rate"), QStringLiteral("Fréquence d'échantillonnage en Hz."),
                                        QStringLiteral("hz"), QStringLiteral("100"));
    const QCommandLineOption noiseOption(
        QStringLiteral("noise"), QStringLiteral("Ligne bruitée : octets parasites devant chaque envoi, tirés de cette graine (non nulle)."),
        QStringLiteral("graine"), QStringLiteral("0"));
    const QCommandLineOption clockOption(
        QStringLiteral("clock-offset"),
        QStringLiteral("Avance de l'horloge du VR7 sur celle de l'ordinateur, en secondes (négative : retard)."),
        QStringLiteral("secondes"), QStringLiteral("0"));
    parser.addOptions({portOption, ptyOption, rateOption, noiseOption, clockOption});
    // Prints the help or a parsing error and exits by itself, so what follows runs only with
    // well-formed options.
    parser.process(app);

    QTextStream out(stdout);
    out.setCodec("UTF-8");
    Vr7Simulator simulator;
    // Kept as text: one that doesn't read as a number above 0 leaves the stream without its
    // pressure channel.
    simulator.state().sampleRate = parser.value(rateOption).toLatin1();
    // Unreadable text gives 0, which means a quiet line.
    simulator.state().noiseSeed = parser.value(noiseOption).toUInt();
    bool offsetOk = false;
    // A failed conversion also gives 0, a valid offset, so only the flag tells them apart.
    const qint64 offsetSeconds = parser.value(clockOption).toLongLong(&offsetOk);
    if (!offsetOk) {
        QTextStream(stderr) << "Avance d'horloge illisible : " << parser.value(clockOption) << '\n';
        return 1;
    }
    // Seconds to ms: -5 becomes -5000, a device clock five seconds behind.
    simulator.state().clockOffsetMs = offsetSeconds * 1000;
    bool portOk = false;
    const quint16 port = parser.value(portOption).toUShort(&portOk);
    // 70000 doesn't fit 16 bits, so it fails here before any listening is tried.
    if (!portOk || !simulator.listenTcp(port)) {
        QTextStream(stderr) << "Impossible d'écouter sur le port TCP " << parser.value(portOption) << '\n';
        return 1;
    }
    out << "VR7 simulé en écoute sur 127.0.0.1:" << simulator.tcpPort() << '\n';
    if (parser.isSet(ptyOption)) {
        if (!simulator.openPty()) {
            QTextStream(stderr) << "Impossible d'ouvrir un pseudo-terminal\n";
            return 1;
        }
        out << "Liaison série : " << simulator.ptyPath() << '\n';
    }
    // The stream is buffered: without this the lines above could stay unseen while the event loop
    // runs.
    out.flush();
    // The lambda holds the output stream by reference; declared before the simulator, the stream
    // outlives it and this connection.
    QObject::connect(&simulator, &Vr7Simulator::sentenceReceived, [&out](const QByteArray& body) {
        out << "<< " << body << '\n';
        out.flush();
    });
    return app.exec();
}
