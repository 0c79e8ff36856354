/*
 * Exercises the selection dock over the running program, with the simulated source or generated
 * files as data and scripted answers to its menus and dialogs. The program starts once for the
 * class, while the dock is opened and closed around every test, so tests that import files count
 * from the number they find, not from zero. A typical test connects the source, picks an item with
 * channel() or findNode(), queues its answers on a ScriptedPrompter and then right-clicks. The
 * answers must be queued first, because menu and dialog have run their course by the time
 * rightClick() returns.
 */
#include "SelectionDockFixture.h"
#include "ProgramFixture.h"

using namespace Halvoren::Core::Log;

// The selection dock's tabs over the real core: they follow the simulated VR7's node tree and
// the imported files; the node menu runs the filter and override dialogs on the data manager's
// items; a dragged channel names its node; the main window docks the dock.
class TestSelectionWidget : public QObject, private SelectionDockFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { startProgram(); }
    void cleanupTestCase() { endProgram(); }
    void init() { openDock(); }
    void cleanup() { closeDock(); }

    void deviceTabsFollowTheConnection()
    {
        connectSource();
        QList<SelectionTabPage*> shown = pages();
        // A QPointer turns null when its object is deleted, which lets the test see below that the
        // page of a disconnected device is really destroyed.
        const QPointer<SelectionTabPage> page = shown.first();
        SelectionTreeWidgetItem* root = page->rootItem();
        QVERIFY(root);
        // The device's tab takes its title from the root's first column and stands before the tab
        // of imported files.
        QCOMPARE(tabTexts(), (QStringList{root->text(0), QStringLiteral("Fichiers")}));
        QCOMPARE(tabs()->currentIndex(), 0);
        // The root itself is not shown: its children are the page's top rows.
        QCOMPARE(tree(page)->rootIndex(), tree(page)->model()->index(0, 0));

        // A refresh that lists the same roots changes nothing, not even the current tab.
        tabs()->setCurrentIndex(1);
        // The file tab was made current first: tabs that were torn down and rebuilt would show up
        // as another page pointer or a changed current index.
        m_widget->updateDataSourceAcquiredNodesTreeWidget();
        QCOMPARE(pages(), QList<SelectionTabPage*>{page});
        QCOMPARE(tabs()->currentIndex(), 1);

        DataSourceController::instance()->disconnectDataSource();
        QTRY_COMPARE_WITH_TIMEOUT(tabTexts(), QStringList{QStringLiteral("Fichiers")}, 10000);
        // Waited for separately, as the tab may leave the bar before the page object itself is
        // deleted.
        QTRY_VERIFY(page.isNull());

        // The device comes back on a page of its own.
        DataSourceController::instance()->connectDataSource();
        QTRY_COMPARE_WITH_TIMEOUT(pages().size(), 1, 10000);
        QVERIFY(pages().first()->rootItem());
        // The file tab was the one left over, yet the returning device's page is placed first and
        // becomes current.
        QCOMPARE(tabs()->currentIndex(), 0);
        QVERIFY(channel());
    }

    void stationSearchOnADevicePage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("stationShown");

        // The station is SX, so "s" matches part of its name in the other case, while "q" matches
        // nothing.
        QTest::newRow("part of the name, other case") << "s" << true;
        QTest::newRow("station name") << "SX" << true;
        QTest::newRow("no match") << "q" << false;
        QTest::newRow("empty") << "" << true;
    }

    void stationSearchOnADevicePage()
    {
        QFETCH(QString, text);
        QFETCH(bool, stationShown);

        connectSource();
        QTreeWidget* view = tree(pages().first());
        // The simulated device's station is SX (at location LX).
        SelectionTreeWidgetItem* station = findNode(view, IDataSourceNode::STATION);
        SelectionTreeWidgetItem* network = findNode(view, IDataSourceNode::NETWORK);
        QVERIFY(station);
        QVERIFY(network);
        auto* search = pages().first()->findChild<QLineEdit*>();
        // Typing "q" and clearing it again puts the filter through a full hide and show before the
        // row's own text. In the empty row keyClicks() types nothing, so clear() alone must have
        // brought the station back.
        QTest::keyClicks(search, QStringLiteral("q"));
        search->clear();
        QTest::keyClicks(search, text);
        QCOMPARE(!station->isHidden(), stationShown);
        // The level above a station follows it; everything below a shown station stays.
        QCOMPARE(!network->isHidden(), stationShown);
        // isHidden() tells an item's own flag and not that of its ancestors, so the channel is
        // looked at just where its station is meant to be shown.
        if (stationShown)
            QVERIFY(!channel()->isHidden());
    }

    void nodeMenuOnDataNodesOnly()
    {
        connectSource();
        ScriptedPrompter prompter;
        rightClick(channel());
        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Menu).size(), 1);
        // The recorded text joins the menu entries with "|" in menu order; the filter removal
        // comes second, which is why it is at(1) in nodeActions().
        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Menu).first().text,
                 QStringLiteral("Surcharger l'unité et la sensibilité...|Supprimer le filtre|Filtrer le signal..."));
        const QList<NodeAction*> nodeActions = actions()->nodeActions();
        // The actions work on a stored item, so the right click must have handed them the clicked
        // channel before the menu opened.
        for (NodeAction* action : nodeActions)
            QCOMPARE(action->getSelectionTreeWidgetItem(), channel());
        // No filter yet: nothing to remove.
        QVERIFY(!nodeActions.at(1)->isEnabled());

        // A station carries no samples; a blank area names no node.
        QTreeWidget* view = tree(pages().first());
        rightClick(findNode(view, IDataSourceNode::STATION));
        rightClickAt(view, QPoint(view->viewport()->width() - 2, view->viewport()->height() - 2));
        // Still the one menu from the channel: neither the station nor the blank corner added
        // another.
        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Menu).size(), 1);
    }

    // Goes through the whole life of a filter on one channel: a refused and then an accepted
    // cut-off, a cancelled change, and the removal. The steps build on each other, as each starts
    // from the settings the one before left on the item.
    void filterCommandChecksTheNodeAndSetsItsFilter()
    {
        connectSource();
        acquirePressure();
        SelectionTreeWidgetItem* pressure = channel();

        ScriptedPrompter prompter;
        prompter.answerMenu(QStringLiteral("Filtrer le signal..."));
        QString refusal;
        // Runs while the dialog is open and returns its result code. A dialog of another type is
        // rejected, and the checks after the right click then fail instead of the callback using a
        // null pointer.
        prompter.answerDialog([&refusal](QDialog* dialog) {
            auto* filter = qobject_cast<CreateFilterDialog*>(dialog);
            if (!filter)
                return int(QDialog::Rejected);
            QPushButton* ok = filter->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            // The simulated device samples pressure at 100 Hz.
            filter->setFMax(60.0);
            refusal = ok->isEnabled() ? QString() : filter->findChild<QLabel*>("labelError")->text();
            filter->setFMax(10.0);
            if (!ok->isEnabled())
                return int(QDialog::Rejected);
            ok->click();
            return filter->result();
        });
        rightClick(pressure);
        QVERIFY2(refusal.contains(QStringLiteral("Nyquist")) && refusal.contains(QStringLiteral("50")),
                 qPrintable(refusal));
        FilteringParameters parameters = pressure->getFilteringParameters();
        QVERIFY(parameters.isFilteringEnabled);
        // The callback set no filter type, so low pass is what the dialog offers by itself.
        QCOMPARE(parameters.filterType, LowPass);
        QCOMPARE(parameters.fmax, 10.0);

        // The next dialog opens on the node's filter; cancelling it changes nothing. The
        // removal is offered now.
        prompter.answerMenu(QStringLiteral("Filtrer le signal..."));
        double shownCutOff = 0.0;
        prompter.answerDialog([&shownCutOff](QDialog* dialog) {
            // The cut-off is read before it is changed, to see what the dialog opened with. The
            // change to 20 is then rejected, so the item must still hold 10.
            shownCutOff = qobject_cast<CreateFilterDialog*>(dialog)->getFMax();
            qobject_cast<CreateFilterDialog*>(dialog)->setFMax(20.0);
            return int(QDialog::Rejected);
        });
        rightClick(pressure);
        QCOMPARE(shownCutOff, 10.0);
        QCOMPARE(pressure->getFilteringParameters().fmax, 10.0);
        QVERIFY(actions()->nodeActions().at(1)->isEnabled());

        prompter.answerMenu(QStringLiteral("Supprimer le filtre"));
        rightClick(pressure);
        parameters = pressure->getFilteringParameters();
        QVERIFY(!parameters.isFilteringEnabled);
        // Removing the filter clears its enabled flag but keeps the cut-off of 10.
        QCOMPARE(parameters.fmax, 10.0);
    }

    void overrideCommandWritesBackWhatIsChecked_data()
    {
        QTest::addColumn<bool>("overrideUnit");
        QTest::addColumn<bool>("overrideSensitivity");

        QTest::newRow("unit only") << true << false;
        QTest::newRow("sensitivity only") << false << true;
        QTest::newRow("both") << true << true;
    }

    // Runs the override dialog twice on one channel: first with the row's boxes ticked, then with
    // both cleared, comparing the second outcome with the parameters saved from the first.
    void overrideCommandWritesBackWhatIsChecked()
    {
        QFETCH(bool, overrideUnit);
        QFETCH(bool, overrideSensitivity);

        connectSource();
        SelectionTreeWidgetItem* pressure = channel();
        ScriptedPrompter prompter;
        // Queues one menu choice and one dialog answer for the next right click. The inner lambda
        // copies the two flags because it runs after this helper has returned.
        const auto answer = [&prompter](bool unit, bool sensitivity) {
            prompter.answerMenu(QStringLiteral("Surcharger l'unité et la sensibilité..."));
            prompter.answerDialog([unit, sensitivity](QDialog* dialog) {
                auto* overrides = qobject_cast<OverrideUnitAndSensitivityDialog*>(dialog);
                if (!overrides)
                    return int(QDialog::Rejected);
                // The box is clicked just when its state differs from the wanted one, so the same
                // helper can tick boxes in the first pass and untick them in the second, whatever
                // the dialog opened with.
                if (overrides->isUnitOverridden() != unit)
                    overrides->findChild<QCheckBox*>("unitCheckBox")->click();
                if (overrides->isSensitivityOverridden() != sensitivity)
                    overrides->findChild<QCheckBox*>("sensitivityCheckBox")->click();
                // Values are entered for ticked boxes alone. In the second pass nothing is
                // entered, so the values found afterwards are those the dialog took over from the
                // item.
                if (unit)
                    overrides->setUnit(QStringLiteral("hPa"));
                if (sensitivity)
                    overrides->setSensitivity(2.5e-3);
                overrides->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
                return overrides->result();
            });
        };
        answer(overrideUnit, overrideSensitivity);
        rightClick(pressure);
        OverridingParameters parameters = pressure->getOverridingParameters();
        QCOMPARE(parameters.isOverriddenUnit, overrideUnit);
        QCOMPARE(parameters.isOverriddenSensitivity, overrideSensitivity);
        if (overrideUnit)
            QCOMPARE(parameters.unit, QStringLiteral("hPa"));
        if (overrideSensitivity)
            QCOMPARE(parameters.sensitivity, 2.5e-3);

        // Switching an override off keeps the value typed for it.
        answer(false, false);
        // In the "unit only" row this leaves the unit override off with "hPa" still stored.
        rightClick(pressure);
        const OverridingParameters cleared = pressure->getOverridingParameters();
        QVERIFY(!cleared.isOverriddenUnit);
        QVERIFY(!cleared.isOverriddenSensitivity);
        // Both values are compared in every row, so the one that was not overridden must come
        // through unchanged too.
        QCOMPARE(cleared.unit, parameters.unit);
        QCOMPARE(cleared.sensitivity, parameters.sensitivity);
    }

    // Checks that the filter command looks again at its item once the dialog closes. The item is
    // deleted while the dialog is up, and OK is clicked all the same, so the command gets an
    // accepted dialog with nowhere to write.
    void aNodeGoneWhileItsDialogIsOpenIsLeftAlone()
    {
        connectSource();
        ScriptedPrompter prompter;
        // Must exist before the right click, since the warning is logged during that call.
        LogCapture log;
        prompter.answerMenu(QStringLiteral("Filtrer le signal..."));
        prompter.answerDialog([](QDialog* dialog) {
            // The device goes while the operator types: its items are deleted.
            ProgramFixture::unloadDataSource();
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            return dialog->result();
        });
        // The channel is passed straight in and not kept in a variable, as the pointer is dangling
        // once the call returns.
        rightClick(channel());
        QVERIFY(log.contains(LogLevels::WarnToast, QStringLiteral("n'est plus disponible")));
        QTRY_COMPARE(tabTexts(), QStringList{QStringLiteral("Fichiers")});
    }

    void aDraggedChannelNamesItsNode()
    {
        connectSource();
        QTreeWidget* view = tree(pages().first());
        SelectionTreeWidgetItem* pressure = channel();
        // Making the channel the current item is a way to get its model index, which mimeData()
        // needs.
        view->setCurrentItem(pressure);
        const QModelIndex index = view->currentIndex();
        // The model creates the data object and the caller owns it, so it outlives the device's
        // items and can be looked up again after they are gone.
        QScopedPointer<QMimeData> dragged(view->model()->mimeData({index}));
        QVERIFY(dragged);
        QVERIFY(dragged->hasFormat(QStringLiteral("Halvoren/SelectionTreeWidgetItem")));
        QCOMPARE(SelectionNodeMimeData::findItem(dragged.data(), dataManager()), pressure);

        // The device gone, the drag names nothing any more.
        ProgramFixture::unloadDataSource();
        QCOMPARE(SelectionNodeMimeData::findItem(dragged.data(), dataManager()), nullptr);
    }

    void twoFilesOfOneNameKeepTheirOwnSettings_data()
    {
        QTest::addColumn<bool>("sameFile");

        QTest::newRow("the same file twice") << true;
        QTest::newRow("two folders") << false;
    }

    // Imported roots are named after the file name alone, so both files show identical
    // trees: the commands and the drop must act on the channel the operator chose.
    void twoFilesOfOneNameKeepTheirOwnSettings()
    {
        QFETCH(bool, sameFile);

        const QString first = writeMiniSeed(QStringLiteral("ABC"), QStringLiteral("twin.mseed"));
        QVERIFY(QDir().mkpath(m_folder->filePath("other")));
        // Either way both paths end in twin.mseed. The second folder has to exist before the file
        // is written into it, hence the mkpath() above.
        const QString second = sameFile ? first : writeMiniSeed(QStringLiteral("ABC"), QStringLiteral("other/twin.mseed"));
        ImportDataController* import = m_program->application()->getImportDataController();
        const int before = dataManager()->getImportAvailableNodesItemsRoot().size();
        import->loadNodes(first);
        // The first root must have arrived before the second load starts, as the test relies on
        // their order: index before is the first import and before + 1 the second.
        QTRY_COMPARE_WITH_TIMEOUT(dataManager()->getImportAvailableNodesItemsRoot().size(), before + 1, 10000);
        import->loadNodes(second);
        QTRY_COMPARE_WITH_TIMEOUT(dataManager()->getImportAvailableNodesItemsRoot().size(), before + 2, 10000);
        const QList<SelectionTreeWidgetItem*> roots = dataManager()->getImportAvailableNodesItemsRoot();
        QCOMPARE(roots.at(before + 1)->text(0), roots.at(before)->text(0));
        SelectionTreeWidgetItem* other = findNode(roots.at(before), IDataSourceNode::CHANNEL);
        // The later of the two twins is chosen on purpose: a search by name that stops at its
        // first match would end on other and be caught by the checks below.
        SelectionTreeWidgetItem* chosen = findNode(roots.at(before + 1), IDataSourceNode::CHANNEL);
        QVERIFY(other);
        QVERIFY(chosen);
        // The data manager's list can grow before the dock has put the new root into its tree, and
        // the right click needs an item that is in a view.
        QTRY_VERIFY(chosen->treeWidget());

        ScriptedPrompter prompter;
        prompter.answerMenu(QStringLiteral("Surcharger l'unité et la sensibilité..."));
        prompter.answerDialog([](QDialog* dialog) {
            auto* overrides = qobject_cast<OverrideUnitAndSensitivityDialog*>(dialog);
            if (!overrides)
                return int(QDialog::Rejected);
            // Plain clicks are enough here because a freshly imported channel starts with neither
            // override ticked.
            overrides->findChild<QCheckBox*>("unitCheckBox")->click();
            overrides->findChild<QCheckBox*>("sensitivityCheckBox")->click();
            overrides->setUnit(QStringLiteral("hPa"));
            overrides->setSensitivity(2.5e-3);
            overrides->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            return overrides->result();
        });
        rightClick(chosen);
        prompter.answerMenu(QStringLiteral("Filtrer le signal..."));
        prompter.answerDialog([](QDialog* dialog) {
            auto* filter = qobject_cast<CreateFilterDialog*>(dialog);
            if (!filter)
                return int(QDialog::Rejected);
            filter->setFMax(5.0);
            filter->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            return filter->result();
        });
        rightClick(chosen);

        // Both channels unticked, the chosen one dropped onto the time-series view.
        chosen->setCheckState(0, Qt::Unchecked);
        other->setCheckState(0, Qt::Unchecked);
        QCOMPARE(chosen->checkState(0), Qt::Unchecked);
        QCOMPARE(other->checkState(0), Qt::Unchecked);
        QScopedPointer<QMimeData> dragged(SelectionNodeMimeData::create(chosen, dataManager()));
        QVERIFY(dragged);
        VisualizationWidget view;
        view.setDataManager(dataManager());
        // The events are sent by hand, in the order of a real drag: the view has to accept the
        // enter before the drop means anything. sendEvent() is synchronous, so the effect can be
        // checked right away, and dragged stays owned by this test.
        QDragEnterEvent enter(view.rect().center(), Qt::CopyAction, dragged.data(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(view.rect().center(), Qt::CopyAction, dragged.data(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &drop);

        const OverridingParameters chosenOverride = chosen->getOverridingParameters();
        QVERIFY(chosenOverride.isOverriddenUnit);
        QCOMPARE(chosenOverride.unit, QStringLiteral("hPa"));
        QVERIFY(chosenOverride.isOverriddenSensitivity);
        QCOMPARE(chosenOverride.sensitivity, 2.5e-3);
        QVERIFY(chosen->getFilteringParameters().isFilteringEnabled);
        QCOMPARE(chosen->getFilteringParameters().fmax, 5.0);
        // The tick shows that the drop was resolved to the chosen channel, and the matching check
        // on other that its twin was not touched.
        QCOMPARE(chosen->checkState(0), Qt::Checked);

        const OverridingParameters otherOverride = other->getOverridingParameters();
        QVERIFY(!otherOverride.isOverriddenUnit);
        QVERIFY(!otherOverride.isOverriddenSensitivity);
        QVERIFY(!other->getFilteringParameters().isFilteringEnabled);
        QCOMPARE(other->checkState(0), Qt::Unchecked);
        // Nor does it show an information line.
        QCOMPARE(other->childCount(), 0);
        // The item belongs to the data manager and outlives this test's dock, so its tick is taken
        // back here.
        chosen->setCheckState(0, Qt::Unchecked);
    }

    void importedFilesAreListedAndSearched()
    {
        ImportDataController* import = m_program->application()->getImportDataController();
        const int before = child<QTreeWidget>("importedTreeWidget")->topLevelItemCount();
        import->loadNodes(writeMiniSeed(QStringLiteral("ABC"), QStringLiteral("abc.mseed")));
        import->loadNodes(writeMiniSeed(QStringLiteral("XYZ"), QStringLiteral("xyz.mseed")));
        QTreeWidget* files = child<QTreeWidget>("importedTreeWidget");
        // The two loads may finish in either order; the count waits for both, and the stations are
        // then found by name, not by position.
        QTRY_COMPARE_WITH_TIMEOUT(files->topLevelItemCount(), before + 2, 10000);
        SelectionTreeWidgetItem* abc = findNode(files, IDataSourceNode::STATION, QStringLiteral("ABC"));
        SelectionTreeWidgetItem* xyz = findNode(files, IDataSourceNode::STATION, QStringLiteral("XYZ"));
        QVERIFY(abc);
        QVERIFY(xyz);

        // "ab" is found in ABC in spite of the case and not in XYZ; the channel below ABC must
        // stay visible though its own name is not what was searched.
        QTest::keyClicks(child<QLineEdit>("importSearchBoxlineEdit"), QStringLiteral("ab"));
        QVERIFY(!abc->isHidden());
        QVERIFY(xyz->isHidden());
        QVERIFY(!findNode(abc, IDataSourceNode::CHANNEL)->isHidden());
        child<QLineEdit>("importSearchBoxlineEdit")->clear();
        QVERIFY(!xyz->isHidden());

        // Its channels have the node menu of the device's.
        ScriptedPrompter prompter;
        rightClick(findNode(abc, IDataSourceNode::CHANNEL));
        QCOMPARE(prompter.prompts(ScriptedPrompter::Kind::Menu).size(), 1);

        // A dock built later shows the files at once, and its end leaves the items to the
        // data manager.
        m_widget.reset();
        QCOMPARE(dataManager()->getImportAvailableNodesItemsRoot().size(), before + 2);
        for (SelectionTreeWidgetItem* root : dataManager()->getImportAvailableNodesItemsRoot())
            QVERIFY(!root->treeWidget());
        m_widget.reset(new SelectionWidget);
        // A plain comparison without waiting: the files must already be listed when the
        // constructor returns.
        QCOMPARE(child<QTreeWidget>("importedTreeWidget")->topLevelItemCount(), before + 2);
    }

    void theMainWindowDocksTheDock()
    {
        MainWindow* window = m_program->startWindow();
        auto* dock = window->findChild<QDockWidget*>(QStringLiteral("selectionDockWidget"));
        QVERIFY(dock);
        // This is the panel inside the main window's dock, a different object from the m_widget
        // that init() opened.
        auto* panel = dock->findChild<SelectionWidget*>();
        QVERIFY(panel);
        QCOMPARE(panel->windowTitle(), QStringLiteral("Sélection"));
        QCOMPARE(dock->minimumWidth(), panel->minimumWidth());
        // The form's width at least, and as much as the acquisition choices take in the
        // desktop's font, deferred fields included.
        QVERIFY(panel->minimumWidth() >= 230);
        auto* deferred = panel->findChild<QRadioButton*>(QStringLiteral("differedTimeRadioButton"));
        // Switches to deferred time before measuring, so that the group box's size hint covers the
        // deferred fields too.
        deferred->setChecked(true);
        const auto* acquisition = panel->findChild<QGroupBox*>(QStringLiteral("groupBox"));
        QVERIFY2(panel->minimumWidth() >= acquisition->minimumSizeHint().width(),
                 qPrintable(QStringLiteral("%1 < %2").arg(panel->minimumWidth()).arg(acquisition->minimumSizeHint().width())));
        panel->findChild<QRadioButton*>(QStringLiteral("realTimeRadioButton"))->setChecked(true);
    }
};

HALVOREN_GUI_TEST_MAIN(TestSelectionWidget)
#include "tst_selectionwidget.moc"
