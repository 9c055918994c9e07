#pragma once
// The envelopes the school has answered while they are good: a client that sends one again
// (its transport after a lost answer, or the user trying again) gets the first answer and
// changes nothing. An envelope is written in the transaction of the change it answers, so the
// two are kept or lost together, and it is forgotten once its envelope is out of date, however
// many there are.
#include <QByteArray>

#include <optional>

namespace dev {

struct DevState;
struct DevResponse;

class DevEnvelopeStore {
public:
    explicit DevEnvelopeStore(const DevState& s) : m_s(s) { }

    // The answer given to the envelope of this identity, while it is good at `now`.
    std::optional<DevResponse> answered(const QByteArray& identity, qint64 now) const;
    // Keeps the answer until `goodUntil`, and forgets every envelope out of date at `now`.
    void remember(const QByteArray& identity, qint64 goodUntil, const DevResponse& answer, qint64 now) const;
    // How many are kept, good or not yet forgotten.
    qint64 count() const;

private:
    const DevState& m_s;
};

} // namespace dev
