// Comm_Port over Qt SerialPort: real ports, USB adapters, pseudo-terminals.
// Create, use and destroy it on one thread (the transfer's worker thread):
// it needs no event loop, as every wait is one of QSerialPort's own.
#pragma once

#include "comm_port.h"

#include <memory>

class QSerialPort;

namespace qv {

class Qt_Serial_Port : public Comm_Port {
  public:
    Qt_Serial_Port();
    ~Qt_Serial_Port() override;

    std::optional<std::string> Open() override;
    void Close() override;
    bool Is_Open() const override;
    int In_Buffer_Count() override;
    void Discard_Input() override;
    std::string Read(int max) override;
    bool Output(std::string_view bytes) override;
    bool Wait_For_Input(int timeout_ms) override;

  private:
    // Closes a port whose device has gone, so it no longer counts as open.
    void Close_If_Gone();

    std::unique_ptr<QSerialPort> port_;
};

} // namespace qv
