// The main window as far as a page tested on its own asks: it records what the page asks
// of the other pages, and answers with the page it was told is active.
#pragma once

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "platform/PageRoutes.h"

// Stands in for the main window's page routes in tests. Every request the page makes lands in a
// public field the test can read. ActivePage, SendClusterCommand, EnsureSummitCallsign and Window
// answer from fields the test can set beforehand. ShowAbout and InitMenuPopup do nothing.
class RecordingRoutes : public platform::PageRoutes {
public:
    using PageId = platform::PageId;

    void SetPageCaption(PageId page, const QString& text) override {
        captions.emplace_back(page, text);
    }
    void SetActivePage(PageId page) override {
        // ActivePage answers with whatever was activated last, so a page that activates itself
        // then sees itself as active.
        active = page;
        activations.push_back(page);
    }
    PageId ActivePage() const override { return active; }
    void RequestExit() override { ++exitRequests; }
    void ShowAbout() override {}
    void InitMenuPopup(QMenu*, int) override {}
    // Null unless the test sets window first.
    QWidget* Window() override { return window; }
    void LookUpCallsign(const QString& callsign) override { lookedUp << callsign; }
    void FindInLog(const QString& text) override { found << text; }
    platform::ClusterSendOutcome SendClusterCommand(const QString& command) override {
        commands << command;
        // Every command gets the same preset answer. A test changes clusterOutcome to make the
        // node refuse or fail.
        return clusterOutcome;
    }
    void ChooseSummitTarget() override { ++summitTargetChosen; }
    void FetchSummitSpotForm(const QString& note) override { spotFormNotes << note; }
    void PostSummitSpotForm(const QString& body) override { spotFormBodies << body; }
    void SpotFormFetched(const QString& url) override { fetchedForms << url; }
    bool EnsureSummitCallsign() override {
        // The count rises on every check, whatever the answer.
        ++callsignChecks;
        return summitCallsignSet;
    }
    void SummitPostEnded(bool posted, const QString& text) override {
        postOutcomes.emplace_back(posted, text);
    }
    void NetworkActivity(bool running) override { activity.push_back(running); }

    // A page asking before any activation is told the Cluster page is active.
    PageId active = PageId::Cluster;
    QWidget* window = nullptr;
    std::vector<std::pair<PageId, QString>> captions;
    std::vector<PageId> activations;
    int exitRequests = 0;
    QStringList lookedUp, found, commands, spotFormNotes, spotFormBodies, fetchedForms;
    int summitTargetChosen = 0;
    std::vector<bool> activity;
    // By default, a command counts as sent to "NODE".
    platform::ClusterSendOutcome clusterOutcome{platform::ClusterSendResult::Sent,
                                                QStringLiteral("NODE")};
    // With true, the summit page goes on as if a callsign were set; false makes every check fail.
    bool summitCallsignSet = true;
    int callsignChecks = 0;
    std::vector<std::pair<bool, QString>> postOutcomes;
};
