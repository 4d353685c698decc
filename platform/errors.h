#pragma once
// The error classes of the program. Every error that reaches the user carries the message the user
// sees; the application's error box adds the full stop (see event_guard.h).

#include <QString>
#include <stdexcept>

namespace pelzot {

// Base of every error the program raises on purpose.
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// A text that is no number, or an argument that cannot be encoded ("Invalid argument to time encode").
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Arithmetic errors of the extended-precision calculation.
class EMathError : public Exception {
public:
    using Exception::Exception;
};

class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError(QStringLiteral("Floating point division by zero")) {}
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError(QStringLiteral("Invalid floating point operation")) {}
};

class EOverflow : public EMathError {
public:
    EOverflow() : EMathError(QStringLiteral("Floating point overflow")) {}
};

// An object is not of the class a handler takes it for.
class EInvalidCast : public Exception {
public:
    EInvalidCast() : Exception(QStringLiteral("Invalid class typecast")) {}
};

// The settings file could not be written ("Unable to write to %s").
class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

// Errors of the Modbus serial link: the port cannot be opened or set up, the port is changed while
// the connection is open, a request is made without an open connection.
class EModbusError : public Exception {
public:
    using Exception::Exception;
};

} // namespace pelzot
