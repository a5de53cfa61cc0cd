/*
 * Implements the Comm_Port operations on a QSerialPort that exists only between a successful Open
 * and the next Close. Open builds a new object from the stored settings, so changes made while the
 * port is open take effect at the next Open. Output and Wait_For_Input block with a time limit,
 * and on failure let Close_If_Gone decide whether the device is lost. That call may destroy port_,
 * so nothing may use the pointer after it without a new check.
 */
#include "qt_serial_port.h"

#include <QElapsedTimer>
#include <QSerialPort>

#include <cmath>

namespace qv {

namespace {

QSerialPort::Parity Qt_Parity(char p) {
    switch (p) {
    case 'E':
        return QSerialPort::EvenParity;
    case 'O':
        return QSerialPort::OddParity;
    case 'M':
        return QSerialPort::MarkParity;
    case 'S':
        return QSerialPort::SpaceParity;
    default:
        return QSerialPort::NoParity;
    }
}

QSerialPort::StopBits Qt_Stop_Bits(double s) {
    // Exact comparison works here because 1.5 and 2 have exact double values and the parser stores
    // no others besides 1.
    if (s == 2) return QSerialPort::TwoStop;
    if (s == 1.5) return QSerialPort::OneAndHalfStop;
    return QSerialPort::OneStop;
}

} // namespace

Qt_Serial_Port::Qt_Serial_Port() = default;
Qt_Serial_Port::~Qt_Serial_Port() {
    // Also cuts the signal connection, whose lambda holds this object's address.
    Close();
}

std::optional<std::string> Qt_Serial_Port::Open() {
    Close();
    port_ = std::make_unique<QSerialPort>();
    port_->setPortName(QString::fromLocal8Bit(Device().c_str()));
    // Caps what Qt holds unread.
    port_->setReadBufferSize(In_Buffer_Size());
    if (!port_->open(QIODevice::ReadWrite)) {
        std::string why;
        switch (port_->error()) {
        case QSerialPort::DeviceNotFoundError:
            why = "no such port";
            break;
        case QSerialPort::PermissionError:
            why = "in use or not permitted";
            break;
        default:
            why = port_->errorString().toLocal8Bit().toStdString();
            break;
        }
        port_.reset();
        return Port_Name() + ": " + why;
    }
    const Port_Settings& s = Settings();
    // The chain stops at the first setting the device refuses, so the error text read below
    // belongs to that one. The cast works because the Qt data-bit values equal the numbers 5 to 8.
    const bool set = port_->setBaudRate(s.Baud) &&
                     port_->setDataBits(static_cast<QSerialPort::DataBits>(s.Data_Bits)) &&
                     port_->setParity(Qt_Parity(s.Parity)) &&
                     port_->setStopBits(Qt_Stop_Bits(s.Stop_Bits)) &&
                     port_->setFlowControl(Get_Handshaking() == Handshaking::XOn_XOff
                                               ? QSerialPort::SoftwareControl
                                               : QSerialPort::NoFlowControl);
    if (!set) {
        // Copied before Close, which destroys the object that holds the message.
        const std::string why = port_->errorString().toLocal8Bit().toStdString();
        Close();
        return Port_Name() + ": " + why;
    }
    // Qt 6 reports no framing, parity or break errors of its own; what
    // arrives is data.
    QObject::connect(port_.get(), &QSerialPort::readyRead,
                     [this] { Raise_Comm_Event(Comm_Event::Receive); });
    return std::nullopt;
}

void Qt_Serial_Port::Close() {
    if (!port_) return;
    // Signals are cut before closing, so the event handler is not called while the port is being
    // taken down.
    port_->disconnect();
    if (port_->isOpen()) port_->close();
    port_.reset();
}

bool Qt_Serial_Port::Is_Open() const {
    return port_ && port_->isOpen();
}

int Qt_Serial_Port::In_Buffer_Count() {
    return Is_Open() ? static_cast<int>(port_->bytesAvailable()) : 0;
}

void Qt_Serial_Port::Discard_Input() {
    if (!Is_Open()) return;
    port_->clear(QSerialPort::Input);
    port_->readAll();
}

std::string Qt_Serial_Port::Read(int max) {
    if (!Is_Open() || max <= 0) return {};
    const QByteArray b = port_->read(max);
    // Built with an explicit length, so zero bytes in binary data do not end the string early.
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

bool Qt_Serial_Port::Output(std::string_view bytes) {
    if (!Is_Open()) return false;
    if (port_->write(bytes.data(), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size()))
        return false;
    // Without an event loop on this thread the bytes leave only while we
    // wait for them; allow twice their wire time and a second more.
    const int allowed =
        1000 + static_cast<int>(std::ceil(2 * Byte_Time_Ms(Settings()) * bytes.size()));
    // Example for the allowance: 100 bytes at 9600,N,8,1 take about 104.2 ms, doubled and rounded
    // up to 209, so 1209 ms in all. The timer covers the whole loop, not each wait.
    QElapsedTimer timer;
    timer.start();
    while (port_->bytesToWrite() > 0) {
        const int left = allowed - static_cast<int>(timer.elapsed());
        if (left <= 0 || !port_->waitForBytesWritten(left)) {
            // Read before Close_If_Gone, which may reset port_. A wait that fails after the last
            // byte has left still counts as sent.
            const bool sent = port_->bytesToWrite() == 0;
            Close_If_Gone();
            return sent;
        }
    }
    return true;
}

bool Qt_Serial_Port::Wait_For_Input(int timeout_ms) {
    if (!Is_Open()) return false;
    // A negative timeout becomes 0 because Qt takes -1 as a wait without end.
    if (port_->waitForReadyRead(timeout_ms < 0 ? 0 : timeout_ms)) return true;
    // If this closes the port, Read_Byte sees it through Is_Open on its next round and gives up at
    // once instead of using its remaining time.
    Close_If_Gone();
    return false;
}

void Qt_Serial_Port::Close_If_Gone() {
    // An adapter pulled out (or a line hung up) fails every read and write
    // at once while the port still counts as open: without closing it here
    // the caller would wait out each of its deadlines in turn.
    switch (port_->error()) {
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
        Close();
        break;
    // An ordinary timeout also sets an error in Qt and lands here, so a slow instrument does not
    // lose its port.
    default:
        break;
    }
}

} // namespace qv
