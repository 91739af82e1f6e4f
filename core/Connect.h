#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <type_traits>
#include <utility>

#include "core/DatabaseErrors.h"

namespace core {

namespace connectdetail {

template <typename... Args>
struct Params {};

// The parameters a slot is called with: those of a function, of a member function or of a
// functor's one call operator (a generic lambda has none to take: name its parameters' types).
template <typename Slot>
struct SlotParams : SlotParams<decltype(&Slot::operator())> {};
template <typename R, typename... Args>
struct SlotParams<R (*)(Args...)> {
    using Type = Params<Args...>;
};
template <typename R, typename C, typename... Args>
struct SlotParams<R (C::*)(Args...)> {
    using Type = Params<Args...>;
};
template <typename R, typename C, typename... Args>
struct SlotParams<R (C::*)(Args...) const> {
    using Type = Params<Args...>;
};
template <typename R, typename C, typename... Args>
struct SlotParams<R (C::*)(Args...) noexcept> {
    using Type = Params<Args...>;
};
template <typename R, typename C, typename... Args>
struct SlotParams<R (C::*)(Args...) const noexcept> {
    using Type = Params<Args...>;
};

// A functor taking the slot's own parameters, so that Qt passes it what it would pass the slot
// (the leading arguments of the signal), that runs the slot in RunInSlot.
template <typename Call, typename... Args>
auto InSlot(Call call, Params<Args...>) {
    return [call = std::move(call)](Args... args) mutable {
        RunInSlot([&] { call(std::forward<Args>(args)...); });
    };
}

template <typename R, typename C, typename... Args>
auto MemberInSlot(C* object, R (C::*slot)(Args...)) {
    return InSlot([object, slot](Args... args) { (object->*slot)(std::forward<Args>(args)...); },
                  Params<Args...>{});
}
template <typename R, typename C, typename... Args>
auto MemberInSlot(const C* object, R (C::*slot)(Args...) const) {
    return InSlot([object, slot](Args... args) { (object->*slot)(std::forward<Args>(args)...); },
                  Params<Args...>{});
}

// The object that sends a signal (a pointer or whatever converts to one, as QObject::connect
// takes it).
template <typename Signal>
using SenderOf = const typename QtPrivate::FunctionPointer<Signal>::Object*;
// A receiver of a member function's class, not deduced from the receiver given.
template <typename C>
struct Receiver {
    using Type = C*;
};
template <typename C>
using ReceiverOf = typename Receiver<C>::Type;

}  // namespace connectdetail

// Connects a handler to a signal as QObject::connect does (the same arguments, the handler
// dropped with its receiver), and runs the handler in RunInSlot: a failure it ends in (a read
// or a write refused) is told where it happened, never thrown on through Qt's signal code.
// Every connection of the program's code above the platform is made here (SlotRuleTest holds
// the compiled code to it); the handler is a member function of the receiver, a functor or a
// function.
template <typename Signal, typename R, typename C, typename... Args>
QMetaObject::Connection Connect(connectdetail::SenderOf<Signal> sender, Signal signal,
                                connectdetail::ReceiverOf<C> receiver, R (C::*slot)(Args...),
                                Qt::ConnectionType type = Qt::AutoConnection) {
    return QObject::connect(sender, signal, receiver, connectdetail::MemberInSlot(receiver, slot),
                            type);
}
template <typename Signal, typename R, typename C, typename... Args>
QMetaObject::Connection Connect(connectdetail::SenderOf<Signal> sender, Signal signal,
                                connectdetail::ReceiverOf<const C> receiver,
                                R (C::*slot)(Args...) const,
                                Qt::ConnectionType type = Qt::AutoConnection) {
    return QObject::connect(sender, signal, receiver, connectdetail::MemberInSlot(receiver, slot),
                            type);
}
template <typename Signal, typename Slot>
QMetaObject::Connection Connect(connectdetail::SenderOf<Signal> sender, Signal signal,
                                const QObject* context, Slot slot,
                                Qt::ConnectionType type = Qt::AutoConnection) {
    using Params = typename connectdetail::SlotParams<std::decay_t<Slot>>::Type;
    return QObject::connect(sender, signal, context,
                            connectdetail::InSlot(std::move(slot), Params{}), type);
}
// Without a receiver: the handler lives as long as the sender.
template <typename Signal, typename Slot>
QMetaObject::Connection Connect(connectdetail::SenderOf<Signal> sender, Signal signal, Slot slot) {
    return Connect(sender, signal, sender, std::move(slot), Qt::DirectConnection);
}

// Runs slot once, msec milliseconds from now (0: when the event loop is next free), unless
// context is gone by then; in RunInSlot as a connection's handler, so that its failure is told
// where it happened. Every deferred call of the program's code above the platform is made here
// (SlotRuleTest holds the compiled code to it: no QTimer::singleShot or
// QMetaObject::invokeMethod of a plain handler).
template <typename Slot>
void SingleShot(int msec, const QObject* context, Slot slot) {
    QTimer::singleShot(msec, context,
                       connectdetail::InSlot(std::move(slot), connectdetail::Params<>{}));
}

}  // namespace core
