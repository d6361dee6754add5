/*
 * Connects one cluster feed to its own terminal. The constructor registers this object as the
 * feed's observer and prompter, and the destructor unregisters both in reverse order. The tab
 * title is built from the session's name and its state.
 */
#include "FeedTerminal.h"

FeedTerminal::FeedTerminal(ClusterFeed& feed, FeedTerminalOwner& owner)
    : feed_(feed), owner_(owner) {
    feed_.AddObserver(this);
    feed_.SetPrompter(this);
}

FeedTerminal::~FeedTerminal() {
    feed_.SetPrompter(nullptr);
    feed_.RemoveObserver(this);
}

QString FeedTerminal::StateText() const {
    const ClusterSession& session = feed_.Session();
    switch (session.GetState()) {
        case ClusterSession::State::Connecting:
            return QStringLiteral("connecting");
        case ClusterSession::State::WaitingToReconnect:
            return QStringLiteral("waiting to reconnect");
        case ClusterSession::State::Connected:
            // The Connected state is split in two by whether the session has logged in yet.
            return session.LoggedIn() ? QStringLiteral("logged in") : QStringLiteral("connected");
        case ClusterSession::State::Closed:
            break;
    }
    return QStringLiteral("closed");
}

QString FeedTerminal::Title() const {
    const QString name = feed_.Session().ClusterName();
    return (name.isEmpty() ? QStringLiteral("Cluster") : name) + QStringLiteral(" (") +
           StateText() + QLatin1Char(')');
}
