<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>AboutDialog</name>
    <message>
        <source>développé par</source>
        <translation>developed by</translation>
    </message>
    <message>
        <source>Halvoren est un logiciel</source>
        <translation>Halvoren is software</translation>
    </message>
    <message>
        <source>Pilotes chargés :</source>
        <translation>Loaded drivers:</translation>
    </message>
    <message>
        <source>Halvoren version %1.%2.%3</source>
        <translation>Halvoren version %1.%2.%3</translation>
    </message>
    <message>
        <source>Version Qt : %1</source>
        <translation>Qt version: %1</translation>
    </message>
    <message>
        <source>À propos de Halvoren...</source>
        <translation>About Halvoren...</translation>
    </message>
</context>
<context>
    <name>ActionManager</name>
    <message>
        <source>Impossible de construire le menu des langues car le manager des langues vaut null</source>
        <translation>Cannot build the language menu: the language manager is null</translation>
    </message>
</context>
<context>
    <name>ActivateRecordingAction</name>
    <message>
        <source>Activer l&apos;enregistrement</source>
        <translation>Enable recording</translation>
    </message>
    <message>
        <source>Impossible de démarer l&apos;enregistrement des données car le controller d&apos;enregistrement des données vaut null</source>
        <translation>Cannot start recording data: the recording controller is null</translation>
    </message>
    <message>
        <source>Enregistrement en erreur : les données ne peuvent pas être écrites</source>
        <translation>Recording failed: the data cannot be written</translation>
    </message>
</context>
<context>
    <name>AnsweredTarget</name>
    <message>
        <source>écriture annulée : le chemin désigne désormais %1 et non plus %2</source>
        <translation>write cancelled: the path now names %1, no longer %2</translation>
    </message>
    <message>
        <source>un dossier</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>un lien symbolique</source>
        <translation>a symbolic link</translation>
    </message>
    <message>
        <source>un tube (FIFO)</source>
        <translation>a pipe (FIFO)</translation>
    </message>
    <message>
        <source>un périphérique</source>
        <translation>a device</translation>
    </message>
    <message>
        <source>une socket</source>
        <translation>a socket</translation>
    </message>
    <message>
        <source>un fichier</source>
        <translation>a file</translation>
    </message>
</context>
<context>
    <name>CRTFDocument</name>
    <message>
        <source>Impossible d&apos;exécuter %1 : aucun document RTF n&apos;est ouvert</source>
        <translation>Cannot run %1: no RTF document is open</translation>
    </message>
    <message>
        <source>Impossible de terminer un paragraphe qui n&apos;a pas été commencé</source>
        <translation>Cannot end a paragraph that was never started</translation>
    </message>
    <message>
        <source>Impossible d&apos;ajouter le paramètre %1 : aucun paragraphe n&apos;est commencé</source>
        <translation>Cannot add the parameter %1: no paragraph is started</translation>
    </message>
    <message>
        <source>Impossible d&apos;insérer le tableau car son pointeur vaut null</source>
        <translation>Cannot insert the table: its pointer is null</translation>
    </message>
    <message>
        <source>Impossible d&apos;insérer le tableau car son modèle vaut null</source>
        <translation>Cannot insert the table: its model is null</translation>
    </message>
    <message>
        <source>Mise à l&apos;abri</source>
        <translation>Take shelter</translation>
    </message>
    <message>
        <source>Impossible de lire l&apos;image %1 : la cellule reste vide</source>
        <translation>Cannot read the image %1: the cell stays empty</translation>
    </message>
    <message>
        <source>La légende a %1 valeurs pour %2 clés : les valeurs manquantes restent vides</source>
        <translation>The legend has %1 values for %2 keys: the missing values stay empty</translation>
    </message>
    <message>
        <source>%1 :</source>
        <translation>%1:</translation>
    </message>
    <message>
        <source>Évacuation</source>
        <translation>Evacuation</translation>
    </message>
</context>
<context>
    <name>CRtfWriter</name>
    <message>
        <source>Impossible d&apos;enregistrer le document RTF &quot;%1&quot; : le fichier n&apos;est pas ouvert</source>
        <translation>Cannot save the RTF document &quot;%1&quot;: the file is not open</translation>
    </message>
    <message>
        <source>Impossible d&apos;encoder en PNG une image de %1 x %2 pixels : elle est omise du document</source>
        <translation>Cannot encode a %1 x %2 pixel image as PNG: it is left out of the document</translation>
    </message>
</context>
<context>
    <name>CalibrationConfigurationWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Paramètre</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Valeur</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Date de début</source>
        <translation>Start date</translation>
    </message>
    <message>
        <source>Durée</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Fréquence</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>Amplitude</source>
        <translation>Amplitude</translation>
    </message>
    <message>
        <source>Répétition</source>
        <translation>Repetitions</translation>
    </message>
    <message>
        <source>Numériseur</source>
        <translation>Digitizer</translation>
    </message>
    <message>
        <source>Ordre</source>
        <translation>Order</translation>
    </message>
</context>
<context>
    <name>CalibrationManager</name>
    <message>
        <source>Succès</source>
        <translation>Passed</translation>
    </message>
    <message>
        <source>Echec</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>Indéterminé</source>
        <translation>Undetermined</translation>
    </message>
    <message>
        <source>Bruit capteur bouché</source>
        <translation>Sensor noise, inlet closed</translation>
    </message>
    <message>
        <source>Bruit capteur ouvert</source>
        <translation>Sensor noise, inlet open</translation>
    </message>
    <message>
        <source>Sinus</source>
        <translation>Sine</translation>
    </message>
    <message>
        <source>MLS</source>
        <translation>MLS</translation>
    </message>
    <message>
        <source>Polarité</source>
        <translation>Polarity</translation>
    </message>
    <message>
        <source>Impossible de vérifier si l&apos;étalonnage %1 est supporté par la source de données : l&apos;étalonnage n&apos;a pu être créé</source>
        <translation>Cannot check whether the data source supports the calibration %1: the calibration could not be created</translation>
    </message>
    <message>
        <source>oui</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>non</source>
        <translation>no</translation>
    </message>
    <message>
        <source>Impossible d&apos;exécuter l&apos;étalonnage %1 : un étalonnage est déjà en cours</source>
        <translation>Cannot run the calibration %1: a calibration is already running</translation>
    </message>
    <message>
        <source>Impossible d&apos;exécuter l&apos;étalonnage %1 : l&apos;étalonnage n&apos;a pu être créé</source>
        <translation>Cannot run the calibration %1: the calibration could not be created</translation>
    </message>
    <message>
        <source>Aucun étalonnage à arrêter...</source>
        <translation>No calibration to stop...</translation>
    </message>
    <message>
        <source>Impossible d&apos;enregistrement la configuration de l&apos; étalonnage dans les préférences utilisateur, l&apos;objet de préférences est nul.</source>
        <translation>Cannot save the calibration configuration in the user preferences: the preferences object is null.</translation>
    </message>
    <message>
        <source>Opération d&apos;étalonnage démarrée</source>
        <translation>Calibration operation started</translation>
    </message>
    <message>
        <source>Opération d&apos;étalonnage finie</source>
        <translation>Calibration operation finished</translation>
    </message>
    <message>
        <source>Opération d&apos;étalonnage annulée</source>
        <translation>Calibration operation cancelled</translation>
    </message>
    <message>
        <source>La liaison avec la source de données a été perdue pendant l&apos;étalonnage %1 : il est interrompu.</source>
        <translation>The link with the data source was lost during the %1 calibration: it is interrupted.</translation>
    </message>
    <message>
        <source>La liaison avec la source de données a été perdue pendant l&apos;étalonnage %1 : il est interrompu, mais l&apos;appareil exécute peut-être encore son excitation ; l&apos;arrêt lui sera envoyé dès la prochaine connexion.</source>
        <translation>The link with the data source was lost during the %1 calibration: it is interrupted, but the device may still be running its excitation; it will be told to stop at the next connection.</translation>
    </message>
    <message>
        <source>Opération d&apos;étalonnage arrêtée dans le programme, sans que l&apos;appareil confirme l&apos;arrêt de son excitation : l&apos;arrêt lui sera envoyé de nouveau à la prochaine connexion</source>
        <translation>Calibration operation stopped in the program without the device confirming its excitation stopped: the stop will be sent to it again at the next connection</translation>
    </message>
</context>
<context>
    <name>CalibrationOperation</name>
    <message>
        <source>Impossible d&apos;ajouter une étape de calibration nulle !</source>
        <translation>Cannot add a null calibration step!</translation>
    </message>
    <message>
        <source>Impossible d&apos;ajouter deux foix la même étape de calibration</source>
        <translation>Cannot add the same calibration step twice</translation>
    </message>
    <message>
        <source>Impossible de démarrer l&apos;opération d&apos;étalonnnage : la source de données n&apos;est pas connectée.</source>
        <translation>Cannot start the calibration operation: the data source is not connected.</translation>
    </message>
    <message>
        <source>Impossible de démarrer l&apos;étalonnage : aucune voie ne supporte pas l&apos;étalonnage sélectionné.</source>
        <translation>Cannot start the calibration: no channel supports the selected calibration.</translation>
    </message>
    <message>
        <source>Aucune étape d&apos;étalonnage n&apos;a été créée !</source>
        <translation>No calibration step was created!</translation>
    </message>
    <message>
        <source>Impossible d&apos;exécuter la prochaine étape, aucune étape disponible !</source>
        <translation>Cannot run the next step: no step available!</translation>
    </message>
    <message>
        <source>Fin d&apos;une étape d&apos;étalonnage alors qu&apos;aucune étape n&apos;est en cours</source>
        <translation>A calibration step ended while no step was running</translation>
    </message>
    <message>
        <source>La source de données à changée !</source>
        <translation>The data source has changed!</translation>
    </message>
    <message>
        <source>Perte de connexion avec la source de données !</source>
        <translation>Connection to the data source lost!</translation>
    </message>
    <message>
        <source>Étape de l&apos;étalonnage nulle !</source>
        <translation>Null calibration step!</translation>
    </message>
</context>
<context>
    <name>CenterAmplitudesVisualizationAction</name>
    <message>
        <source>Centrer les amplitudes</source>
        <translation>Center the amplitudes</translation>
    </message>
</context>
<context>
    <name>CenterViewStep</name>
    <message>
        <source>Impossible de centrer la visualisation, les bornes ne sont pas définies.</source>
        <translation>Cannot center the view: its bounds are not defined.</translation>
    </message>
</context>
<context>
    <name>ConfigureRecordingAction</name>
    <message>
        <source>Configurer l&apos;enregistrement des données...</source>
        <translation>Configure data recording...</translation>
    </message>
    <message>
        <source>Impossible d&apos;initaliser la fenêtre de configuration des paramètre de sauvegardes car le controller d&apos;enregistrement des données vaut null</source>
        <translation>Cannot initialise the recording settings window: the recording controller is null</translation>
    </message>
    <message>
        <source>Impossible d&apos;utiliser les paramètre de sauvegarde car le controller d&apos;enregistrement des données vaut null</source>
        <translation>Cannot use the recording settings: the recording controller is null</translation>
    </message>
</context>
<context>
    <name>ConfigureRecordingDialog</name>
    <message>
        <source>Préférences de sauvegarde</source>
        <translation>Recording preferences</translation>
    </message>
    <message>
        <source>Format des données de sortie</source>
        <translation>Output data format</translation>
    </message>
    <message>
        <source>Fichier Zelvo</source>
        <translation>Zelvo file</translation>
    </message>
    <message>
        <source>Fichier miniSeed</source>
        <translation>miniSEED file</translation>
    </message>
    <message>
        <source>Arborescence Zelvo</source>
        <translation>Zelvo tree</translation>
    </message>
    <message>
        <source>Arborescence SDS</source>
        <translation>SDS tree</translation>
    </message>
    <message>
        <source>Répertoire d&apos;enregistrement des données</source>
        <translation>Data recording folder</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Enregistrer les états de santé</source>
        <translation>Record the health states</translation>
    </message>
    <message>
        <source>color: rgb(255, 0, 0);</source>
        <translation>color: rgb(255, 0, 0);</translation>
    </message>
    <message>
        <source>Initialisation: Impossible de reconnaître %1 comme un format valide</source>
        <translation>Initialisation: %1 is not a known format</translation>
    </message>
    <message>
        <source>Action Utilisateur: Le répertoire sélectionné n&apos;existe pas: %1</source>
        <translation>User action: the selected folder does not exist: %1</translation>
    </message>
    <message>
        <source>Aucun répertoire d&apos;enregistrement n&apos;est choisi.</source>
        <translation>No recording folder is chosen.</translation>
    </message>
    <message>
        <source>Le répertoire d&apos;enregistrement n&apos;existe pas.</source>
        <translation>The recording folder does not exist.</translation>
    </message>
    <message>
        <source>Sélectionner un dossier d&apos;enregistrement des données</source>
        <translation>Select a data recording folder</translation>
    </message>
    <message>
        <source>Initialisation: Impossible de reconnaître le répertoire %1 comme un répertoire valide</source>
        <translation>Initialisation: %1 is not a valid folder</translation>
    </message>
</context>
<context>
    <name>ConnectDataSourceAction</name>
    <message>
        <source>Connecter la source de données</source>
        <translation>Connect the data source</translation>
    </message>
</context>
<context>
    <name>ConnectionConfigurationManager</name>
    <message>
        <source>Impossible d&apos;enregistrer la configuration courante: aucun gestionnaire de préférences détéctés</source>
        <translation>Cannot save the current configuration: no preferences manager found</translation>
    </message>
    <message>
        <source>Impossible de récupérer les informations de la configuration, celle-ci ne sera pas prise en compte</source>
        <translation>Cannot read the configuration&apos;s details: it is ignored</translation>
    </message>
</context>
<context>
    <name>ConnectionConfigurationPluginDialog</name>
    <message>
        <source>Configuration de la connexion de la source de données</source>
        <translation>Data source connection settings</translation>
    </message>
    <message>
        <source>Aucune configuration n&apos;est nécessaire pour ce pilote.</source>
        <translation>This driver needs no configuration.</translation>
    </message>
</context>
<context>
    <name>ConnectionWidget</name>
    <message>
        <source>Connexion</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>Sélectionner une source de données</source>
        <translation>Select a data source</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Traces</source>
        <translation>Frames</translation>
    </message>
    <message>
        <source>Informations</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Erreurs</source>
        <translation>Errors</translation>
    </message>
    <message>
        <source>Envoyer</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Envoyer un fichier</source>
        <translation>Send a file</translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire le fichier « %1 » : %2</source>
        <translation>Cannot write the file “%1”: %2</translation>
    </message>
    <message>
        <source>Exporter le contenu</source>
        <translation>Export the contents</translation>
    </message>
    <message>
        <source>Trames [%1]</source>
        <translation>Frames [%1]</translation>
    </message>
    <message>
        <source>Informations [%1]</source>
        <translation>Information [%1]</translation>
    </message>
    <message>
        <source>Erreurs [%1]</source>
        <translation>Errors [%1]</translation>
    </message>
    <message>
        <source>Exporter les logs</source>
        <translation>Export the logs</translation>
    </message>
    <message>
        <source>Fichier texte (*.txt)</source>
        <translation>Text file (*.txt)</translation>
    </message>
    <message>
        <source>Exporter la trame</source>
        <translation>Export the frame</translation>
    </message>
    <message>
        <source>Fichier binaire (*.bin)</source>
        <translation>Binary file (*.bin)</translation>
    </message>
    <message>
        <source>Fichier binaire à exécuter</source>
        <translation>Binary file to run</translation>
    </message>
    <message>
        <source>Le fichier « %1 » fait %2 octets, au-delà des %3 octets permis</source>
        <translation>The file “%1” holds %2 bytes, more than the %3 bytes allowed</translation>
    </message>
    <message>
        <source>Impossible de lire le fichier « %1 » : %2</source>
        <translation>Cannot read the file “%1”: %2</translation>
    </message>
    <message>
        <source>%1 (*)</source>
        <translation>%1 (*)</translation>
    </message>
    <message>
        <source>Tous</source>
        <translation>All</translation>
    </message>
    <message numerus="yes">
        <source>Envoyer les %n octets du fichier « %1 » à la source de données ?</source>
        <translation>
            <numerusform>Send %n byte of the file “%1” to the data source?</numerusform>
            <numerusform>Send the %n bytes of the file “%1” to the data source?</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 : fichier %2 enregistré</source>
        <translation>%1: file %2 saved</translation>
    </message>
    <message>
        <source>Le fichier « %1 » n&apos;a pas été envoyé : la source de données n&apos;est pas connectée</source>
        <translation>The file “%1” was not sent: the data source is not connected</translation>
    </message>
    <message>
        <source>La commande n&apos;est pas envoyée : la source de données n&apos;est pas connectée.</source>
        <translation>The command is not sent: the data source is not connected.</translation>
    </message>
    <message>
        <source>La commande n&apos;est pas envoyée : la source de données se déconnecte pour être déchargée.</source>
        <translation>The command is not sent: the data source is disconnecting to be unloaded.</translation>
    </message>
</context>
<context>
    <name>CopyToClipboardVisualizationAction</name>
    <message>
        <source>Copier vers le presse-papier</source>
        <translation>Copy to the clipboard</translation>
    </message>
</context>
<context>
    <name>CreateDataSourceAction</name>
    <message>
        <source>Impossible de mettre à jour les sources de données récentes : aucun gestionnaire de configurations</source>
        <translation>Cannot update the recent data sources: no configuration manager</translation>
    </message>
</context>
<context>
    <name>CreateFilterAction</name>
    <message>
        <source>Filtrer le signal...</source>
        <translation>Filter the signal...</translation>
    </message>
</context>
<context>
    <name>CreateFilterDialog</name>
    <message>
        <source>Définition du filtre</source>
        <translation>Filter definition</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Fréquence de coupure basse [Hz]</source>
        <translation>Low cut-off frequency [Hz]</translation>
    </message>
    <message>
        <source>Fréquence de coupure haute [Hz]</source>
        <translation>High cut-off frequency [Hz]</translation>
    </message>
    <message>
        <source>color: rgb(255, 0, 0);</source>
        <translation>color: rgb(255, 0, 0);</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-style:italic;&quot;&gt;Le filtrage est effectué par un filtre Butterworth d&apos;ordre 2 dont les caractéristiques sont les suivantes :&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-style:italic;&quot;&gt;   - Fréquence de coupure à -3dB&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-style:italic;&quot;&gt;   - Atténuation de 40dB par décade&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-style:italic;&quot;&gt;Filtering uses a second-order Butterworth filter with these characteristics:&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-style:italic;&quot;&gt;   - Cut-off frequency at -3dB&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-style:italic;&quot;&gt;   - Attenuation of 40dB per decade&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Passe-bas</source>
        <translation>Low-pass</translation>
    </message>
    <message>
        <source>Passe-haut</source>
        <translation>High-pass</translation>
    </message>
    <message>
        <source>Passe-bande</source>
        <translation>Band-pass</translation>
    </message>
    <message>
        <source>La fréquence de coupure basse n&apos;est pas valide.</source>
        <translation>The low cut-off frequency is not valid.</translation>
    </message>
    <message>
        <source>La fréquence de coupure haute n&apos;est pas valide.</source>
        <translation>The high cut-off frequency is not valid.</translation>
    </message>
    <message>
        <source>Les fréquence de coupure ne peuvent être égales.</source>
        <translation>The cut-off frequencies cannot be equal.</translation>
    </message>
    <message>
        <source>La fréquence de coupure haute ne peut être inférieure à la fréquence de coupure basse.</source>
        <translation>The high cut-off frequency cannot be lower than the low cut-off frequency.</translation>
    </message>
    <message>
        <source>Les fréquences de coupure doivent être inférieures à la fréquence de Nyquist du signal (%1 Hz).</source>
        <translation>The cut-off frequencies must be lower than the signal&apos;s Nyquist frequency (%1 Hz).</translation>
    </message>
</context>
<context>
    <name>CustomTitleBar</name>
    <message>
        <source>Réduire le dock « %1 »</source>
        <translation>Minimize the “%1” dock</translation>
    </message>
    <message>
        <source>Rouvrir le dock « %1 »</source>
        <translation>Restore the “%1” dock</translation>
    </message>
    <message>
        <source>Ancrer le dock « %1 » dans la fenêtre</source>
        <translation>Dock “%1” back into the window</translation>
    </message>
    <message>
        <source>Détacher le dock « %1 »</source>
        <translation>Float the “%1” dock</translation>
    </message>
    <message>
        <source>Fermer le dock « %1 »</source>
        <translation>Close the “%1” dock</translation>
    </message>
</context>
<context>
    <name>DSPComputer</name>
    <message>
        <source>Impossible de calculer la DSP : aucune FFT n&apos;a abouti</source>
        <translation>Cannot compute the PSD: no FFT succeeded</translation>
    </message>
    <message>
        <source>Impossible de calculer la DSP : aucun conteneur de données n&apos;est défini</source>
        <translation>Cannot compute the PSD: no data container is set</translation>
    </message>
    <message>
        <source> Échec du calcul de la FFT %1/%2</source>
        <translation> FFT %1/%2 failed</translation>
    </message>
</context>
<context>
    <name>DSPWidget</name>
    <message>
        <source>DSP</source>
        <translation>PSD</translation>
    </message>
    <message>
        <source>Unité</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Pa</source>
        <translation>Pa</translation>
    </message>
    <message>
        <source>Gabarit</source>
        <translation>Pattern</translation>
    </message>
    <message>
        <source>Aucun</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Afficher les paramètres DSP</source>
        <translation>Show the PSD parameters</translation>
    </message>
    <message>
        <source>Paramètres du calcul DSP</source>
        <translation>PSD computation parameters</translation>
    </message>
    <message>
        <source>Fenêtrage de type Hanning</source>
        <translation>Hanning window</translation>
    </message>
    <message>
        <source>Durée de la fenêtre</source>
        <translation>Window length</translation>
    </message>
    <message>
        <source> %</source>
        <translation> %</translation>
    </message>
    <message>
        <source>Recouvrement</source>
        <translation>Overlap</translation>
    </message>
    <message>
        <source>Lissage par fraction d&apos;octave</source>
        <translation>Fractional-octave smoothing</translation>
    </message>
    <message>
        <source>Fréquence [Hz]</source>
        <translation>Frequency [Hz]</translation>
    </message>
    <message>
        <source>DSP [dB %1 / %2Hz]</source>
        <translation>PSD [dB %1 / %2Hz]</translation>
    </message>
    <message>
        <source>USI</source>
        <translation>SI</translation>
    </message>
    <message>
        <source>Zoomer sur les fréquences</source>
        <translation>Zoom in on the frequencies</translation>
    </message>
    <message>
        <source>Dézoomer sur les fréquences</source>
        <translation>Zoom out on the frequencies</translation>
    </message>
    <message>
        <source>Zoomer sur les amplitudes</source>
        <translation>Zoom in on the amplitudes</translation>
    </message>
    <message>
        <source>Dézoomer sur les amplitudes</source>
        <translation>Zoom out on the amplitudes</translation>
    </message>
    <message>
        <source>Revenir au zoom par défaut</source>
        <translation>Back to the default zoom</translation>
    </message>
    <message>
        <source>Imprimer les spectres...</source>
        <translation>Print the spectra...</translation>
    </message>
    <message>
        <source>Enregistrer les spectres dans une image...</source>
        <translation>Save the spectra as an image...</translation>
    </message>
    <message>
        <source>Copier les spectres vers le presse-papier</source>
        <translation>Copy the spectra to the clipboard</translation>
    </message>
</context>
<context>
    <name>DataContainer</name>
    <message>
        <source>Le paquet de données reçu pour le noeud %1 contient 0 point, il ne sera pas traité</source>
        <translation>The data packet received for node %1 holds 0 points: it is not processed</translation>
    </message>
    <message>
        <source>Fréquence d&apos;échantillonnage invalide (%1 Hz) du paquet de données pour le noeud %2, le paquet ne sera pas traité</source>
        <translation>Invalid sampling frequency (%1 Hz) in the data packet for node %2: the packet is not processed</translation>
    </message>
    <message>
        <source>Date invalide (%1) du paquet de données pour le noeud %2, le paquet ne sera pas traité</source>
        <translation>Invalid date (%1) in the data packet for node %2: the packet is not processed</translation>
    </message>
    <message>
        <source>Unité du paquet de données différentes du conteneur pour le noeud %1 (unité attendue : %2, unité reçu : %3</source>
        <translation>Data packet unit differs from the container&apos;s for node %1 (expected unit: %2, received unit: %3</translation>
    </message>
    <message>
        <source> paquet précédent identique au paquet suivant, le paquet ne sera pas traité...</source>
        <translation> previous packet identical to the next packet: the packet is not processed...</translation>
    </message>
    <message>
        <source>seules les données du %1 au %2 (UTC) sont affichées, celles du %3 au %1 sont laissées de côté</source>
        <translation>only the data from %1 to %2 (UTC) are shown, those from %3 to %1 are left out</translation>
    </message>
</context>
<context>
    <name>DataManager</name>
    <message>
        <source>Impossible d&apos;acquérir les voies de la source de données : aucune voies disponible !</source>
        <translation>Cannot acquire the data source&apos;s channels: no channel available!</translation>
    </message>
    <message>
        <source>Impossible de mettre l&apos;acquisition de la source de données à jour à partir d&apos;un item qui vaut null !</source>
        <translation>Cannot update the data source acquisition from a null item!</translation>
    </message>
    <message>
        <source>Impossible de mettre l&apos;acquisition d&apos;import de fichier à jour à partir d&apos;un item qui vaut null !</source>
        <translation>Cannot update the file import acquisition from a null item!</translation>
    </message>
    <message>
        <source>Impossible de mettre l&apos;acquisition de la source de données à jour à partir d&apos;un noeud qui vaut null !</source>
        <translation>Cannot update the data source acquisition from a null node!</translation>
    </message>
    <message>
        <source>Impossible de mettre l&apos;acquisition d&apos;import de fichier à jour à partir d&apos;une source de données qui vaut null !</source>
        <translation>Cannot update the file import acquisition from a null data source!</translation>
    </message>
    <message>
        <source>Données associées au noeud %1, noeud inexistant pour l&apos;acquisition</source>
        <translation>Data for node %1, which is not an acquired node</translation>
    </message>
    <message>
        <source>Conteneur de données inexistant pour le noeud %1</source>
        <translation>No data container for node %1</translation>
    </message>
    <message>
        <source>Impossible de savoir si l&apos;item est en dans la map d&apos;acquisition car il vaut null</source>
        <translation>Cannot tell whether the item is acquired: it is null</translation>
    </message>
    <message>
        <source>Noeud %1 nul</source>
        <translation>Node %1 is null</translation>
    </message>
    <message>
        <source>Impossible de récupérer les paramètres de surcharge du noeud d&apos;identifiant %1 car il n&apos;a pas été trouvé</source>
        <translation>Cannot get the override parameters of node %1: it was not found</translation>
    </message>
    <message>
        <source>Impossible de récupérer les paramètres de surcharge pour un item nul</source>
        <translation>Cannot get the override parameters of a null item</translation>
    </message>
    <message>
        <source>Impossible de récupérer les paramètres de surcharge de l&apos;item %1 car il n&apos;a pas été trouvé</source>
        <translation>Cannot get the override parameters of item %1: it was not found</translation>
    </message>
    <message>
        <source>Impossible de déterminer les paramètres de filtrage d&apos;un item nul</source>
        <translation>Cannot get the filter parameters of a null item</translation>
    </message>
    <message>
        <source>Impossible de déterminer les paramètres de filtrage pour le noeud %1 car il n&apos;a pas été trouvé</source>
        <translation>Cannot get the filter parameters of node %1: it was not found</translation>
    </message>
    <message>
        <source>Impossible de surcharger l&apos;unité d&apos;un item null</source>
        <translation>Cannot override the unit of a null item</translation>
    </message>
    <message>
        <source>Impossible de modifier les paramètres de surcharge pour le noeud %1 car il n&apos;a pas été trouvé</source>
        <translation>Cannot change the override parameters of node %1: it was not found</translation>
    </message>
    <message>
        <source>Le noeud d&apos;identifiant %1 ne correspond à aucun conteneur de données</source>
        <translation>Node %1 has no data container</translation>
    </message>
    <message>
        <source>Impossible d&apos;appliquer des paramètres de filtrage à un item nul</source>
        <translation>Cannot apply filter parameters to a null item</translation>
    </message>
    <message>
        <source>Impossible d&apos;appliquer les paramètres de filtrage au noeud %1 car il n&apos;a pas été trouvé</source>
        <translation>Cannot apply the filter parameters to node %1: it was not found</translation>
    </message>
    <message>
        <source>le noeud d&apos;identifiant %1 ne correspond à aucun conteneur de données</source>
        <translation>node %1 has no data container</translation>
    </message>
    <message>
        <source>Voie non sélectionnée : %1 voies au plus sont sélectionnées à la fois. Décochez une voie pour libérer une place.</source>
        <translation>Channel not selected: at most %1 channels are selected at a time. Untick a channel to free a place.</translation>
    </message>
</context>
<context>
    <name>DataSourceController</name>
    <message>
        <source>Impossible de créer la source de données : le pilote &apos;%1&apos; n&apos;en a fourni aucune !</source>
        <translation>Cannot create the data source: the driver &apos;%1&apos; provided none!</translation>
    </message>
    <message>
        <source>Déchargement de la source de données active</source>
        <translation>Unloading the active data source</translation>
    </message>
    <message>
        <source>La source de données est connectée : déconnexion de la source de données</source>
        <translation>The data source is connected: disconnecting it</translation>
    </message>
    <message>
        <source>La source de données ne s&apos;est pas déconnectée dans les %1 ms : elle est déchargée malgré tout</source>
        <translation>The data source did not disconnect within %1 ms: it is unloaded anyway</translation>
    </message>
    <message>
        <source>La source de données est nulle, impossible d&apos;initier la connexion</source>
        <translation>The data source is null: cannot start the connection</translation>
    </message>
    <message>
        <source>Impossible de créer la source de données : aucun pilote chargé !</source>
        <translation>Cannot create the data source: no driver loaded!</translation>
    </message>
    <message>
        <source>Impossible de détruire la source de données active !</source>
        <translation>Cannot destroy the active data source!</translation>
    </message>
    <message>
        <source>Impossible de créer le dialogue de configuration interne: aucune source donnéee chargé !</source>
        <translation>Cannot create the internal configuration dialog: no data source loaded!</translation>
    </message>
    <message>
        <source>Initialisation de la connexion à la source de données</source>
        <translation>Initialising the connection to the data source</translation>
    </message>
    <message>
        <source>La source de données est nulle, impossible de fermer la connexion</source>
        <translation>The data source is null: cannot close the connection</translation>
    </message>
    <message>
        <source>Arrêt de l&apos;acquisition courante</source>
        <translation>Stopping the current acquisition</translation>
    </message>
    <message>
        <source>Déconnexion de la source de données</source>
        <translation>Disconnecting the data source</translation>
    </message>
    <message>
        <source>Impossible de démarrer l&apos;acquisition : aucune source de données active !</source>
        <translation>Cannot start the acquisition: no active data source!</translation>
    </message>
    <message>
        <source>Impossible de démarrer l&apos;acquisition : la source de données n&apos;est pas connectée !</source>
        <translation>Cannot start the acquisition: the data source is not connected!</translation>
    </message>
    <message>
        <source>Impossible d&apos;arrêter l&apos;acquisition : Aucune source de données active !</source>
        <translation>Cannot stop the acquisition: no active data source!</translation>
    </message>
    <message>
        <source>Impossible d&apos;arrêter l&apos;acquisition : Aucune acquisition en cour!</source>
        <translation>Cannot stop the acquisition: no acquisition running!</translation>
    </message>
    <message>
        <source>Impossible de démarrer l&apos;étalonnage : aucune source de données active !</source>
        <translation>Cannot start the calibration: no active data source!</translation>
    </message>
    <message>
        <source>Impossible de mettre à jour l&apos;acquisition : Aucune source de données active !</source>
        <translation>Cannot update the acquisition: no active data source!</translation>
    </message>
    <message>
        <source>Attention, on demande les états de santé d&apos;une source de données inactive</source>
        <translation>Warning: health states requested from an inactive data source</translation>
    </message>
    <message>
        <source>Impossible de changer l&apos;état de la connexion de la source de données : aucune source de données chargée !</source>
        <translation>Cannot change the data source&apos;s connection state: no data source loaded!</translation>
    </message>
    <message>
        <source>Déconnecté</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>Connexion en cours d&apos;initialisation...</source>
        <translation>Connection initialising...</translation>
    </message>
    <message>
        <source>Connecté</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>Acquisition démarrée</source>
        <translation>Acquisition started</translation>
    </message>
    <message>
        <source>Acquisition arrêtée</source>
        <translation>Acquisition stopped</translation>
    </message>
    <message>
        <source>Impossible de récupérer l&apos;état de l&apos;étalonnage de la source de données : aucune source de données chargée !</source>
        <translation>Cannot read the data source&apos;s calibration state: no data source loaded!</translation>
    </message>
    <message>
        <source>Impossible d&apos;arrêter l&apos;acquisition : la demande ne dit pas qui la fait</source>
        <translation>Cannot stop the acquisition: the request does not say who makes it</translation>
    </message>
    <message>
        <source>Impossible de récupérer l&apos;état de l&apos;acquisition de la source de données : aucune source de données n&apos;est chargée !</source>
        <translation>Cannot read the data source&apos;s acquisition state: no data source is loaded!</translation>
    </message>
    <message>
        <source>État inconnu : %1</source>
        <translation>Unknown state: %1</translation>
    </message>
    <message>
        <source>État de l&apos;acquisition inconnu : %1</source>
        <translation>Unknown acquisition state: %1</translation>
    </message>
    <message>
        <source>État de l&apos;étalonnage inconnu : %1</source>
        <translation>Unknown calibration state: %1</translation>
    </message>
    <message>
        <source>La source de données demandée sera créée une fois la précédente déchargée</source>
        <translation>The requested data source will be created once the previous one is unloaded</translation>
    </message>
    <message>
        <source>%1 : la source de données se déconnecte pour être déchargée</source>
        <translation>%1: the data source is disconnecting to be unloaded</translation>
    </message>
    <message>
        <source>Impossible de démarrer l&apos;acquisition</source>
        <translation>Unable to start the acquisition</translation>
    </message>
    <message>
        <source>Impossible d&apos;initier la connexion</source>
        <translation>Unable to start the connection</translation>
    </message>
    <message>
        <source>La source de données se déconnecte déjà</source>
        <translation>The data source is already disconnecting</translation>
    </message>
    <message>
        <source>Impossible d&apos;arrêter l&apos;acquisition</source>
        <translation>Unable to stop the acquisition</translation>
    </message>
    <message>
        <source>Impossible de mettre à jour l&apos;acquisition</source>
        <translation>Unable to update the acquisition</translation>
    </message>
    <message>
        <source>Impossible de demander les états de santé</source>
        <translation>Unable to request the health states</translation>
    </message>
    <message>
        <source>Impossible d&apos;envoyer la commande</source>
        <translation>Unable to send the command</translation>
    </message>
</context>
<context>
    <name>DataSourceDriverManager</name>
    <message>
        <source>Le répertoire de plugins &apos;%1&apos; est inaccessible : aucun pilote de source de données n&apos;est disponible</source>
        <translation>The plug-in folder &apos;%1&apos; cannot be read: no data source driver is available</translation>
    </message>
    <message>
        <source>Un pilote de source de données existe déjà avec le même nom &apos;%1&apos;</source>
        <translation>A data source driver with the same name &apos;%1&apos; already exists</translation>
    </message>
    <message>
        <source>Pilote de source de données inconnu pour le nom &apos;%1&apos;</source>
        <translation>No data source driver named &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Impossible de créer une instance de source de données pour le pilote %1 (raison : %2)</source>
        <translation>Cannot create a data source instance for the driver %1 (reason: %2)</translation>
    </message>
    <message>
        <source>Impossible de créér le pilote de source données &apos;%1&apos;</source>
        <translation>Cannot create the data source driver &apos;%1&apos;</translation>
    </message>
</context>
<context>
    <name>DataSourceThread</name>
    <message>
        <source>Impossible de transmettre la commande &apos;%1&apos; à la source de données</source>
        <translation>Cannot pass the command &apos;%1&apos; to the data source</translation>
    </message>
    <message>
        <source>La source de données ne s&apos;est pas arrêtée dans les %1 ms : elle sera libérée quand son thread se terminera</source>
        <translation>The data source did not stop within %1 ms: it will be released when its thread ends</translation>
    </message>
    <message>
        <source>La source de données ne peut être créée depuis son propre thread</source>
        <translation>The data source cannot be created from its own thread</translation>
    </message>
</context>
<context>
    <name>DisplaySamplesVisualizationAction</name>
    <message>
        <source>Afficher les échantillons</source>
        <translation>Show the samples</translation>
    </message>
</context>
<context>
    <name>DoCalibrationStep</name>
    <message>
        <source>La source de données a refusé ou interrompu l&apos;étalonnage : il n&apos;est pas terminé</source>
        <translation>The data source refused or interrupted the calibration: it did not complete</translation>
    </message>
    <message>
        <source>L&apos;acquisition s&apos;est arrêtée avant la fin de l&apos;étalonnage : il n&apos;est pas terminé</source>
        <translation>The acquisition stopped before the end of the calibration: it did not complete</translation>
    </message>
    <message>
        <source>Étalonnage abandonné : les données de la fenêtre jusqu&apos;au %1 (UTC) ne sont pas toutes arrivées dans le temps prévu (%2 s)</source>
        <translation>Calibration given up: the data of the window up to %1 (UTC) did not all arrive in the expected time (%2 s)</translation>
    </message>
    <message>
        <source>Étalonnage abandonné : la fin de l&apos;étalonnage et ses données ne sont pas arrivées dans le temps prévu (%1 s)</source>
        <translation>Calibration given up: the end of the calibration and its data did not arrive in the expected time (%1 s)</translation>
    </message>
</context>
<context>
    <name>DspPatternManager</name>
    <message>
        <source>Chargement du répertoire des modèles de DSP: %1</source>
        <translation>Loading the PSD pattern folder: %1</translation>
    </message>
    <message>
        <source>Impossible de conserver le Gabarit de nom %1: Le pointeur sur les préférences vaut null</source>
        <translation>Cannot keep the pattern named %1: the preferences pointer is null</translation>
    </message>
    <message>
        <source>Impossible de retrouver le Gabarit préenregistré dans les préférences: Le pointeur sur les préférences vaut null</source>
        <translation>Cannot find the pattern stored in the preferences: the preferences pointer is null</translation>
    </message>
    <message>
        <source>Impossible de récupérer le gabarit de titre: %1</source>
        <translation>Cannot find the pattern titled: %1</translation>
    </message>
    <message>
        <source>Impossible de créer l&apos;image de la DSP: aucune vue de DSP n&apos;est enregistrée</source>
        <translation>Cannot create the PSD image: no PSD view is registered</translation>
    </message>
</context>
<context>
    <name>DspPatternReader</name>
    <message>
        <source>Impossible de lire le fichier: </source>
        <translation>Cannot read the file: </translation>
    </message>
    <message>
        <source>Impossible de récupérer les données du fichier gabarit: %1, %2 gabarits détectés au lieu de %3</source>
        <translation>Cannot read the data of the pattern file %1: %2 patterns found instead of %3</translation>
    </message>
    <message>
        <source>Impossible de lire le répertoire des gabarits: %1</source>
        <translation>Cannot read the pattern folder: %1</translation>
    </message>
    <message>
        <source>Gabarit %1, ligne %2 ignorée : une fréquence positive et des niveaux finis sont attendus (%3)</source>
        <translation>Pattern %1, line %2 ignored: a positive frequency and finite levels are expected (%3)</translation>
    </message>
</context>
<context>
    <name>ExecuteCalibrationAction</name>
    <message>
        <source>Exécuter une calibration</source>
        <translation>Run a calibration</translation>
    </message>
    <message>
        <source>Impossible d&apos;exécuter une calibration car le manager de calibration vaut null</source>
        <translation>Cannot run a calibration: the calibration manager is null</translation>
    </message>
</context>
<context>
    <name>ExecuteCalibrationDialog</name>
    <message>
        <source>Exécuter une calibration</source>
        <translation>Run a calibration</translation>
    </message>
    <message>
        <source>La source de données ne supporte aucune des opérations d&apos;étalonnage</source>
        <translation>The data source supports none of the calibration operations</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>Calibration</translation>
    </message>
</context>
<context>
    <name>ExportAsImageVisualizationAction</name>
    <message>
        <source>Enregistrer dans une image...</source>
        <translation>Save as an image...</translation>
    </message>
</context>
<context>
    <name>FileSettings</name>
    <message>
        <source>fichier %1, %2</source>
        <translation>file %1, %2</translation>
    </message>
    <message>
        <source>Les préférences n&apos;ont pas pu être enregistrées (%1)</source>
        <translation>The preferences could not be saved (%1)</translation>
    </message>
    <message>
        <source>Le fichier de préférences %1 n&apos;est pas un fichier ordinaire : ses valeurs sont ignorées</source>
        <translation>Settings file %1 is not a regular file: its values are ignored</translation>
    </message>
    <message>
        <source>Le fichier de préférences %1 ne peut être lu : ses valeurs sont ignorées</source>
        <translation>Settings file %1 cannot be read: its values are ignored</translation>
    </message>
    <message>
        <source>Le fichier de préférences %1 est mal formé : ses valeurs sont ignorées</source>
        <translation>Settings file %1 is malformed: its values are ignored</translation>
    </message>
    <message>
        <source>Fichier de préférences %1 : les derniers changements ne sont pas enregistrés, abandonnés à la fermeture du programme</source>
        <translation>Settings file %1: the last changes are not stored, given up as the program closed</translation>
    </message>
    <message>
        <source>Fichier de préférences %1 : les derniers changements n&apos;ont pas pu être écrits en %2 s, ils sont perdus</source>
        <translation>Settings file %1: the last changes could not be written within %2 s, they are lost</translation>
    </message>
</context>
<context>
    <name>GenerateReportAction</name>
    <message>
        <source>Générer un rapport</source>
        <translation>Generate a report</translation>
    </message>
    <message>
        <source>Impossible de générer un rapport car le manager des validation vaut null</source>
        <translation>Cannot generate a report: the validation manager is null</translation>
    </message>
    <message>
        <source>Génération du rapport</source>
        <translation>Report generation</translation>
    </message>
    <message>
        <source>Fichier RTF (*.rtf)</source>
        <translation>RTF file (*.rtf)</translation>
    </message>
    <message>
        <source>Impossible de sauvegarder des validations si il n&apos;y a pas de nom de fichier de rapport</source>
        <translation>Cannot save validations without a report file name</translation>
    </message>
    <message>
        <source>Erreur à l&apos;ouverture du rapport : %1</source>
        <translation>Error opening the report: %1</translation>
    </message>
    <message>
        <source>Aucune validation enregistrée dans le dossier de sauvegarde %1 : il n&apos;y a pas de rapport à générer</source>
        <translation>No validation saved in the save folder %1: there is no report to write</translation>
    </message>
    <message>
        <source>Une validation est en cours d&apos;enregistrement ou un rapport en cours d&apos;écriture : le rapport pourra être demandé à sa fin</source>
        <translation>A validation is being saved or a report written: the report can be asked for once it ends</translation>
    </message>
    <message>
        <source>La liste des validations enregistrées est en cours de lecture : le rapport pourra être demandé à sa fin</source>
        <translation>The list of saved validations is being read: the report can be asked for once it ends</translation>
    </message>
</context>
<context>
    <name>GlobalSettingDialog</name>
    <message>
        <source>Préférences globales</source>
        <translation>Global preferences</translation>
    </message>
    <message>
        <source>Répertoire des préférences utilisateurs</source>
        <translation>User preferences folder</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Répertoire de sauvegarde des validations</source>
        <translation>Validation save folder</translation>
    </message>
    <message>
        <source>Répertoire des fichiers modèles </source>
        <translation>Model files folder </translation>
    </message>
    <message>
        <source>Copie ignorée (lien symbolique ou fichier spécial) : %1</source>
        <translation>Copy skipped (symbolic link or special file): %1</translation>
    </message>
    <message>
        <source>Impossible de créer le répertoire %1</source>
        <translation>Cannot create the folder %1</translation>
    </message>
    <message>
        <source>Impossible de copier %1 vers %2 : %3</source>
        <translation>Cannot copy %1 to %2: %3</translation>
    </message>
    <message>
        <source>Le répertoire des fichiers modèles %1 est dans le répertoire copié %2</source>
        <translation>The model files folder %1 lies inside the copied folder %2</translation>
    </message>
    <message>
        <source>Erreur lors de la création du répertoire des sauvegardes</source>
        <translation>Error while creating the save folder</translation>
    </message>
    <message>
        <source>Erreur lors de la copie des fichiers modèles</source>
        <translation>Error while copying the model files</translation>
    </message>
    <message>
        <source>Import du répertoire de la configuration utilisateur</source>
        <translation>Choose the user configuration folder</translation>
    </message>
    <message>
        <source>Import du répertoire de sauvegarde des validations</source>
        <translation>Choose the validation save folder</translation>
    </message>
    <message>
        <source>Import du répertoire des fichiers de modèles</source>
        <translation>Choose the model files folder</translation>
    </message>
    <message>
        <source>Le répertoire des fichiers modèles doit être renseigné</source>
        <translation>The model files folder must be given</translation>
    </message>
    <message>
        <source>Les préférences globales n&apos;ont pas pu être enregistrées (%1)</source>
        <translation>The global preferences could not be saved (%1)</translation>
    </message>
    <message>
        <source>Erreur lors de la copie de la configuration dans %1 : %2</source>
        <translation>Error while copying the configuration into %1: %2</translation>
    </message>
    <message>
        <source>voir le journal</source>
        <translation>see the log</translation>
    </message>
    <message>
        <source>Lecture des préférences globales en cours…</source>
        <translation>Reading the global preferences…</translation>
    </message>
    <message>
        <source>Préparation des répertoires et enregistrement des préférences globales en cours…</source>
        <translation>Preparing the folders and saving the global preferences…</translation>
    </message>
</context>
<context>
    <name>GlobalSettingsAction</name>
    <message>
        <source>Préférences globales...</source>
        <translation>Global preferences...</translation>
    </message>
</context>
<context>
    <name>HalvorenApplication</name>
    <message>
        <source>Impossible d&apos;écrire le journal %1 : son dossier n&apos;est pas accessible en écriture</source>
        <translation>Cannot write the log %1: its folder is not writable</translation>
    </message>
    <message>
        <source>%1 : HALVOREN se ferme déjà</source>
        <translation>%1: HALVOREN is already closing</translation>
    </message>
    <message>
        <source>%1 : HALVOREN se ferme comme par « Quitter », sans rien demander</source>
        <translation>%1: HALVOREN closes as by “Quit”, without asking anything</translation>
    </message>
    <message>
        <source>Signal %1 reçu</source>
        <translation>Signal %1 received</translation>
    </message>
    <message>
        <source>HALVOREN se ferme sans attendre davantage : sa fenêtre ne s&apos;est pas fermée en %1 s</source>
        <translation>HALVOREN closes without waiting any longer: its window did not close within %1 s</translation>
    </message>
    <message>
        <source>Ce que cette fermeture laisse n&apos;a pas pu être noté en %1 s pour le prochain démarrage</source>
        <translation>What this end leaves could not be noted for the next start within %1 s</translation>
    </message>
</context>
<context>
    <name>HalvorenDspMarkerManager</name>
    <message>
        <source>Curseur</source>
        <translation>Cursor</translation>
    </message>
    <message>
        <source>Impossible de deplacer sur un marker null</source>
        <translation>Cannot move to a null marker</translation>
    </message>
    <message>
        <source>Dernier point atteint</source>
        <translation>Last point reached</translation>
    </message>
    <message>
        <source>Premier point atteint</source>
        <translation>First point reached</translation>
    </message>
    <message>
        <source>Impossible de mettre la priorité sur un marker null</source>
        <translation>Cannot give priority to a null marker</translation>
    </message>
    <message>
        <source>Impossible de supprimer un marker null</source>
        <translation>Cannot remove a null marker</translation>
    </message>
</context>
<context>
    <name>HalvorenPlotMarkerManager</name>
    <message>
        <source>Impossible d&apos;ajouter un curseur: aucune courbe attachée au manager de curseurs</source>
        <translation>Cannot add a cursor: no curve is attached to the cursor manager</translation>
    </message>
    <message>
        <source>Curseur</source>
        <translation>Cursor</translation>
    </message>
    <message>
        <source>Impossible de deplacer sur un marker null</source>
        <translation>Cannot move to a null marker</translation>
    </message>
    <message>
        <source>Impossible de mettre la priorité sur un marker null</source>
        <translation>Cannot give priority to a null marker</translation>
    </message>
    <message>
        <source>Impossible de supprimer un marker null</source>
        <translation>Cannot remove a null marker</translation>
    </message>
</context>
<context>
    <name>HealthStateValidator</name>
    <message>
        <source>Impossible de mettre un validateur d&apos;état de santé qui vaut null</source>
        <translation>Cannot set a null health-state validator</translation>
    </message>
</context>
<context>
    <name>HealthStateValidatorManager</name>
    <message>
        <source>Impossible de créer un validateur à une configuration d&apos;état de santé qui vaut null</source>
        <translation>Cannot create a validator for a null health-state configuration</translation>
    </message>
    <message>
        <source>Expression régulière de validation invalide %1: %2</source>
        <translation>Invalid validation regular expression %1: %2</translation>
    </message>
    <message>
        <source>Chargement du fichier de validation des états de santé: %1</source>
        <translation>Loading the health-state validation file: %1</translation>
    </message>
    <message>
        <source>Impossible d&apos;ajouter une configuration d&apos;état de santé qui vaut null</source>
        <translation>Cannot add a null health-state configuration</translation>
    </message>
    <message>
        <source>Impossible de créer le validateur d&apos;état de santé %1 parce que: %2</source>
        <translation>Cannot create the health-state validator %1 because: %2</translation>
    </message>
    <message>
        <source>Limite illisible dans la règle d&apos;état de santé %1, lue comme 0 : %2</source>
        <translation>Unreadable limit in health-state rule %1, read as 0: %2</translation>
    </message>
</context>
<context>
    <name>HealthStateValidatorReader</name>
    <message>
        <source>Impossible de lire le fichier de validations des états de santé: Aucun fichier détecté.</source>
        <translation>Cannot read the health-state validation file: no file found.</translation>
    </message>
    <message>
        <source>Impossible de lire le fichier de validations des états de santé: %1</source>
        <translation>Cannot read the health-state validation file: %1</translation>
    </message>
</context>
<context>
    <name>HealthStateWidget</name>
    <message>
        <source>Actualiser</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Impossible de tester la validité des états de santé: le manager d&apos;état de santé vaut null</source>
        <translation>Cannot check the health states: the health-state manager is null</translation>
    </message>
    <message>
        <source>Impossible de tester la validité d&apos;un objet d&apos;état de santé qui vaut null</source>
        <translation>Cannot check a null health-state object</translation>
    </message>
    <message>
        <source>Impossible de tester la validité d&apos;un objet d&apos;état de santé pour la colonne %1</source>
        <translation>Cannot check a health-state object for column %1</translation>
    </message>
    <message>
        <source>Catégories</source>
        <translation>Categories</translation>
    </message>
    <message>
        <source>État de santé</source>
        <translation>Health states</translation>
    </message>
</context>
<context>
    <name>I18NManager</name>
    <message>
        <source>Impossible de charger la langue %1</source>
        <translation>Cannot load the language %1</translation>
    </message>
    <message>
        <source>Répertoire des traductions introuvable, l&apos;interface reste en français : %1</source>
        <translation>Translations folder not found, the interface stays in French: %1</translation>
    </message>
    <message>
        <source>Langue %1 déjà présente dans le gestionnaire de langue</source>
        <translation>Language %1 already present in the language manager</translation>
    </message>
</context>
<context>
    <name>ICalibration</name>
    <message>
        <source>Étalonnage non terminé : l&apos;horloge du VR7 a sauté de %1 pendant l&apos;étalonnage (voie %2 : un enregistrement finit le %3 UTC, le suivant commence le %4 UTC, à l&apos;heure du VR7) ; ses données ne se suivent plus dans le temps</source>
        <translation>Calibration not complete: the VR7 clock jumped %1 during the calibration (channel %2: a record ends on %3 UTC, the next one starts on %4 UTC, VR7 time); its data no longer follow one another in time</translation>
    </message>
</context>
<context>
    <name>IOPackets</name>
    <message>
        <source>Le fichier temporaire %1 n&apos;existe plus à son emplacement : il est recréé avec ses dossiers et les données qu&apos;il contenait</source>
        <translation>The temporary file %1 is no longer where it was: it is created again, with its folders and the data it held</translation>
    </message>
    <message>
        <source>Les données du fichier temporaire %1 n&apos;ont pu être toutes recopiées</source>
        <translation>Not all the data of the temporary file %1 could be copied back</translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire dans le fichier %1 non ouvert le packet d&apos;indentifiant %2</source>
        <translation>Cannot write packet %2 to the file %1: it is not open</translation>
    </message>
    <message>
        <source>fichier non ouvert</source>
        <translation>file not open</translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire dans le fichier %1 sans droit d&apos;écriture le packet d&apos;indentifiant %2</source>
        <translation>Cannot write packet %2 to the file %1: it is not writable</translation>
    </message>
    <message>
        <source>fichier sans droit d&apos;écriture</source>
        <translation>file not writable</translation>
    </message>
    <message>
        <source>Impossible de lire dans le fichier %1 non ouvert</source>
        <translation>Cannot read from the file %1: it is not open</translation>
    </message>
    <message>
        <source>Impossible de lire dans le fichier %1 sans droit de lecture</source>
        <translation>Cannot read from the file %1: it is not readable</translation>
    </message>
    <message numerus="yes">
        <source>Enregistrement incomplet à l&apos;octet %1 du fichier %2 : ses %3 octets sont ignorés</source>
        <translation>
            <numerusform>Incomplete record at byte %1 of the file %2: its %3 byte is skipped</numerusform>
            <numerusform>Incomplete record at byte %1 of the file %2: its %3 bytes are skipped</numerusform>
        </translation>
    </message>
    <message>
        <source>Impossible de supprimer le fichier %1</source>
        <translation>Cannot delete the file %1</translation>
    </message>
    <message>
        <source>fichier en cours d&apos;écriture par un autre enregistrement</source>
        <translation>file being written by another recording</translation>
    </message>
</context>
<context>
    <name>ImportDataController</name>
    <message>
        <source>Impossible d&apos;utiliser un data Manager qui vaut null</source>
        <translation>Cannot use a null data manager</translation>
    </message>
    <message>
        <source>Impossible de lire le fichier %1: aucun reader ne correspond</source>
        <translation>Cannot read the file %1: no reader matches it</translation>
    </message>
    <message>
        <source>Impossible de mettre de créer les données sélectionné: le manager de données vaut null</source>
        <translation>Cannot create the selected data: the data manager is null</translation>
    </message>
    <message>
        <source>Impossible de charger le noeud %1 qui n&apos;est pas de type: ImportFileNode</source>
        <translation>Cannot load node %1: it is not an ImportFileNode</translation>
    </message>
    <message>
        <source>Fichier %1 non importé : ce n&apos;est ni un fichier miniSEED ni un fichier Zelvo lisible</source>
        <translation>File %1 not imported: it is neither a readable miniSEED file nor a readable Zelvo file</translation>
    </message>
    <message>
        <source>Fichier %1 non importé : il n&apos;existe pas</source>
        <translation>File %1 not imported: it does not exist</translation>
    </message>
    <message>
        <source>%1 non importé : c&apos;est un dossier, pas un fichier</source>
        <translation>%1 not imported: it is a folder, not a file</translation>
    </message>
</context>
<context>
    <name>ImportMSeedData</name>
    <message>
        <source>fin de fichier</source>
        <translation>end of file</translation>
    </message>
    <message numerus="yes">
        <source>Fichier miniSEED %1 endommagé : %2 octets ne forment aucun enregistrement lisible (%3) ; les enregistrements lus sont conservés</source>
        <translation>
            <numerusform>Damaged miniSEED file %1: %2 byte forms no readable record (%3); the records read are kept</numerusform>
            <numerusform>Damaged miniSEED file %1: %2 bytes form no readable record (%3); the records read are kept</numerusform>
        </translation>
    </message>
    <message>
        <source>enregistrement illisible à l&apos;octet %1</source>
        <translation>unreadable record at byte %1</translation>
    </message>
</context>
<context>
    <name>ImportPacketFileData</name>
    <message>
        <source>Le fichier temporaire %1 ne contient aucun paquet</source>
        <translation>The temporary file %1 holds no packet</translation>
    </message>
    <message>
        <source>Lecture des données du fichier temporaire %1</source>
        <translation>Reading the data of the temporary file %1</translation>
    </message>
    <message>
        <source>Impossible de lire le fichier %1</source>
        <translation>Cannot read the file %1</translation>
    </message>
</context>
<context>
    <name>ImportSaveMSeedData</name>
    <message>
        <source>Impossible de récupérer le nom de station pour le fichier %1</source>
        <translation>Cannot find the station name for the file %1</translation>
    </message>
    <message>
        <source>Impossible de lire le fichier ini %1</source>
        <translation>Cannot read the ini file %1</translation>
    </message>
    <message>
        <source>Sensibilité illisible (%1) dans le fichier %2 : la sensibilité %3 est conservée</source>
        <translation>Unreadable sensitivity (%1) in the file %2: the sensitivity %3 is kept</translation>
    </message>
</context>
<context>
    <name>ImportZelvoData</name>
    <message>
        <source>Impossible d&apos;importer le fichier zelvo %1 car il n&apos;existe pas</source>
        <translation>Cannot import the Zelvo file %1: it does not exist</translation>
    </message>
    <message>
        <source>Impossible d&apos;importer le fichier zelvo %1 car le chemin est trop long</source>
        <translation>Cannot import the Zelvo file %1: its path is too long</translation>
    </message>
    <message>
        <source>Erreur de la lecture du header du fichier zelvo %1, code d&apos;erreur %2</source>
        <translation>Error reading the header of the Zelvo file %1, error code %2</translation>
    </message>
    <message>
        <source>Lecture des données du fichier %1</source>
        <translation>Reading the data of the file %1</translation>
    </message>
    <message>
        <source>Le fichier zelvo %1 annonce un nombre d&apos;échantillons invalide : %2</source>
        <translation>The Zelvo file %1 announces an invalid number of samples: %2</translation>
    </message>
    <message>
        <source>Le fichier Zelvo %1 comprend %2 points, plus que la limite de 5000000 : seules les données du %3 au %4 (UTC) sont affichées, celles du %5 au %6 sont laissées de côté</source>
        <translation>The Zelvo file %1 holds %2 points, more than the limit of 5000000: only the data from %3 to %4 (UTC) are shown, those from %5 to %6 are left out</translation>
    </message>
    <message>
        <source>à partir du %1</source>
        <translation>from %1</translation>
    </message>
    <message>
        <source>du %1 au %2</source>
        <translation>from %1 to %2</translation>
    </message>
    <message numerus="yes">
        <source>en %n plages entre le %1 et le %2 (UTC), %3 s en tout</source>
        <translation>
            <numerusform>in %n span between %1 and %2 (UTC), %3 s in all</numerusform>
            <numerusform>in %n spans between %1 and %2 (UTC), %3 s in all</numerusform>
        </translation>
    </message>
    <message>
        <source>Fichier Zelvo %1 endommagé %2 : %3 échantillons lisibles sur %4 annoncés ; les échantillons lus sont conservés, les autres laissés en lacune</source>
        <translation>Zelvo file %1 damaged %2: %3 readable samples of %4 announced; the samples read are kept, the others left as a gap</translation>
    </message>
    <message>
        <source>Fichier Zelvo %1 endommagé %2 : %3 échantillons lisibles sur %4 annoncés ; les échantillons lus sont conservés</source>
        <translation>Zelvo file %1 damaged %2: %3 readable samples of %4 announced; the samples read are kept</translation>
    </message>
</context>
<context>
    <name>LeftAtEnd</name>
    <message>
        <source>Le fichier %1 ne peut pas être écrit : le prochain démarrage ne redira pas ce que cette fermeture laisse</source>
        <translation>The file %1 cannot be written: the next start will not tell again what this end leaves</translation>
    </message>
</context>
<context>
    <name>LoadSaveRepositoryAction</name>
    <message>
        <source>Recharger le répertoire de sauvegarde</source>
        <translation>Reload the save folder</translation>
    </message>
    <message>
        <source>Impossible de recharger le répertoire de sauvegarde car le controller de sauvegarde vaut null</source>
        <translation>Cannot reload the save folder: the save controller is null</translation>
    </message>
</context>
<context>
    <name>LoggerFactory</name>
    <message>
        <source>Échec de l&apos;initialisation du logger</source>
        <translation>Logger initialisation failed</translation>
    </message>
</context>
<context>
    <name>MLSCalibration</name>
    <message>
        <source>Calibration MLS refusée : ordre %1 hors des limites (de 1 à %2)</source>
        <translation>MLS calibration refused: order %1 out of range (1 to %2)</translation>
    </message>
    <message>
        <source>Calibration MLS refusée : nombre de répétitions %1 (au moins 1)</source>
        <translation>MLS calibration refused: %1 repetitions (at least 1)</translation>
    </message>
    <message>
        <source>Calibration MLS refusée : fréquence d&apos;échantillonnage du VR7 inconnue (%1 Hz)</source>
        <translation>MLS calibration refused: the VR7&apos;s sample rate is unknown (%1 Hz)</translation>
    </message>
    <message>
        <source>Calibration MLS refusée : la séquence d&apos;ordre %1 répétée %2 fois durerait %3 jours à %4 Hz, plus que l&apos;attente possible de la fin de la calibration</source>
        <translation>MLS calibration refused: the sequence of order %1 repeated %2 times would last %3 days at %4 Hz, longer than the end of a calibration can be waited for</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Français</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Visualisation</source>
        <translation>Visualization</translation>
    </message>
    <message>
        <source>&amp;Fichier</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Source de données</source>
        <translation>&amp;Data source</translation>
    </message>
    <message>
        <source>&amp;Visualisation</source>
        <translation>Vi&amp;sualization</translation>
    </message>
    <message>
        <source>&amp;Calibration</source>
        <translation>&amp;Calibration</translation>
    </message>
    <message>
        <source>&amp;Affichage</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>?</source>
        <translation>?</translation>
    </message>
    <message>
        <source>Barre d&apos;outils</source>
        <translation>Tool bar</translation>
    </message>
    <message>
        <source>Aide</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Quitter</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Masquer la barre de menu</source>
        <translation>Hide the menu bar</translation>
    </message>
    <message>
        <source>Sauvegarder</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Recharger</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>Charger les préférences usine</source>
        <translation>Load the factory layout</translation>
    </message>
    <message>
        <source>Interdire le désancrage</source>
        <translation>Forbid undocking</translation>
    </message>
    <message>
        <source>Acquisition en cours</source>
        <translation>Acquisition running</translation>
    </message>
    <message>
        <source>Chargement de la dernière configuration utilisée</source>
        <translation>Loading the last configuration used</translation>
    </message>
    <message>
        <source>Halvoren %1.%2.%3</source>
        <translation>Halvoren %1.%2.%3</translation>
    </message>
    <message>
        <source>Langues</source>
        <translation>Languages</translation>
    </message>
    <message>
        <source>Connexion</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>Le changement de langue s&apos;effectuera au prochain démarrage de HALVOREN</source>
        <translation>The language will change at the next start of HALVOREN</translation>
    </message>
    <message>
        <source>Connexion - %1 - %2</source>
        <translation>Connection - %1 - %2</translation>
    </message>
    <message>
        <source>Impossible d&apos;ouvrir des fichiers car le contrôleur de fichiers est nul</source>
        <translation>Cannot open files: there is no file controller</translation>
    </message>
    <message>
        <source>Erreur à l&apos;ouverture du manuel utilisateur : %1</source>
        <translation>Error opening the user manual: %1</translation>
    </message>
    <message>
        <source>Erreur à l&apos;ouverture du manuel utilisateur</source>
        <translation>Error opening the user manual</translation>
    </message>
    <message>
        <source>Fenêtre reçue : attente de la fin de l&apos;envoi de l&apos;appareil</source>
        <translation>Window received: waiting for the device to finish sending</translation>
    </message>
    <message>
        <source>Fin de la fenêtre atteinte : attente des enregistrements des voies %1</source>
        <translation>End of the window reached: waiting for the records of channels %1</translation>
    </message>
    <message>
        <source>Téléchargement de la mémoire de l&apos;appareil en cours</source>
        <translation>Downloading the device&apos;s memory</translation>
    </message>
    <message>
        <source>À propos</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Reçu jusqu&apos;au %1 UTC (heure du VR7)</source>
        <translation>Received up to %1 UTC (VR7&apos;s time)</translation>
    </message>
</context>
<context>
    <name>MainWindowLayout</name>
    <message>
        <source>Impossible de sauvegarder la disposition de la fenêtre : aucune préférence chargée</source>
        <translation>Cannot save the window layout: no settings loaded</translation>
    </message>
    <message>
        <source>Impossible de restaurer la disposition de la fenêtre : aucune préférence chargée</source>
        <translation>Cannot restore the window layout: no settings loaded</translation>
    </message>
    <message>
        <source>Géométrie de la fenêtre enregistrée illisible : la fenêtre prend sa taille par défaut</source>
        <translation>Saved window geometry unreadable: the window takes its default size</translation>
    </message>
    <message>
        <source>Disposition de la fenêtre enregistrée illisible : la disposition courante est conservée</source>
        <translation>Saved window layout unreadable: the current layout is kept</translation>
    </message>
    <message>
        <source>Disposition usine illisible : la disposition courante est conservée</source>
        <translation>Factory layout unreadable: the current layout is kept</translation>
    </message>
</context>
<context>
    <name>MessageBoxLauncher</name>
    <message>
        <source>Veuillez retourner le capteur VR7 pendant 1 seconde et le remettre à l&apos;endroit.<byte value="xd"/>
Cliquer sur Ok, une fois l&apos;opération effectuée.</source>
        <translation>Please turn the VR7 sensor upside down for 1 second, then set it upright again.<byte value="xd"/>
Click Ok once this is done.</translation>
    </message>
    <message>
        <source>Étalonnage de la polarité</source>
        <translation>Polarity calibration</translation>
    </message>
</context>
<context>
    <name>NodeAction</name>
    <message>
        <source>Le noeud %1 n&apos;est plus disponible : la modification n&apos;est pas appliquée</source>
        <translation>Node %1 is no longer available: the change is not applied</translation>
    </message>
</context>
<context>
    <name>NoiseSensorCalibration</name>
    <message>
        <source>Étalonnage non terminé : le VR7 a clos la fenêtre de temps sans ses données %1 ; son horloge a pu sauter en avant au-delà de la fin de la fenêtre</source>
        <translation>Calibration not complete: the VR7 closed the time window without its data %1; its clock may have jumped ahead past the end of the window</translation>
    </message>
</context>
<context>
    <name>NoiseSensorCalibrationOperation</name>
    <message>
        <source>Impossible de démarrer l&apos;étalonnage : la date de début de la fenêtre n&apos;est pas renseignée.</source>
        <translation>Cannot start the calibration: the window&apos;s start date is not set.</translation>
    </message>
</context>
<context>
    <name>OpenFileAction</name>
    <message>
        <source>Ouvrir un fichier signal...</source>
        <translation>Open a signal file...</translation>
    </message>
    <message>
        <source>%1 (*)</source>
        <translation>%1 (*)</translation>
    </message>
    <message>
        <source>Tous</source>
        <translation>All</translation>
    </message>
    <message>
        <source>%1 (*.00c *.00a *.00 *.a *.bra)</source>
        <translation>%1 (*.00c *.00a *.00 *.a *.bra)</translation>
    </message>
    <message>
        <source>Zelvo</source>
        <translation>Zelvo</translation>
    </message>
    <message>
        <source>%1 (*.seed *.mseed)</source>
        <translation>%1 (*.seed *.mseed)</translation>
    </message>
    <message>
        <source>mini SEED</source>
        <translation>mini SEED</translation>
    </message>
    <message>
        <source>Impossible d&apos;ouvrir le fichier %1 car le controller d&apos;import vaut null</source>
        <translation>Cannot open the file %1: the import controller is null</translation>
    </message>
</context>
<context>
    <name>OpenRecordingFolderAction</name>
    <message>
        <source>Ouvrir le répertoire de l&apos;enregistrement des données</source>
        <translation>Open the data recording folder</translation>
    </message>
    <message>
        <source>Impossible d&apos;utiliser les paramètre de sauvegarde car le controller d&apos;enregistrement des données vaut null</source>
        <translation>Cannot use the recording settings: the recording controller is null</translation>
    </message>
    <message>
        <source>Initialisation: Impossible d&apos;ouvrir le répertoire %1 car il n&apos;est pas valide</source>
        <translation>Initialisation: cannot open the folder %1: it is not valid</translation>
    </message>
    <message>
        <source>Initialisation: Impossible d&apos;ouvrir le répertoire %1</source>
        <translation>Initialisation: cannot open the folder %1</translation>
    </message>
    <message>
        <source>Impossible de créer le répertoire d&apos;enregistrement %1</source>
        <translation>Cannot create the recording folder %1</translation>
    </message>
    <message>
        <source>Répertoire d&apos;enregistrement créé : %1</source>
        <translation>Recording folder created: %1</translation>
    </message>
</context>
<context>
    <name>OverrideUnitAndSensitivityAction</name>
    <message>
        <source>Surcharger l&apos;unité et la sensibilité...</source>
        <translation>Override the unit and sensitivity...</translation>
    </message>
    <message>
        <source>Impossible de surcharger l&apos;unité ou la sensibilité d&apos;un noeud nul</source>
        <translation>Cannot override the unit or sensitivity of a null node</translation>
    </message>
</context>
<context>
    <name>OverrideUnitAndSensitivityDialog</name>
    <message>
        <source>Surcharge des informations</source>
        <translation>Override the channel&apos;s details</translation>
    </message>
    <message>
        <source>Surcharger l&apos;unité</source>
        <translation>Override the unit</translation>
    </message>
    <message>
        <source>USI</source>
        <translation>SI</translation>
    </message>
    <message>
        <source>Surcharger la sensibilité</source>
        <translation>Override the sensitivity</translation>
    </message>
    <message>
        <source>color: rgb(255, 0, 0);</source>
        <translation>color: rgb(255, 0, 0);</translation>
    </message>
    <message>
        <source>L&apos;unité ne peut être vide.</source>
        <translation>The unit cannot be empty.</translation>
    </message>
    <message>
        <source>La sensibilité ne peut être nulle.</source>
        <translation>The sensitivity cannot be zero.</translation>
    </message>
    <message>
        <source>Sensibilité</source>
        <translation>Sensitivity</translation>
    </message>
</context>
<context>
    <name>OwedStopsWarning</name>
    <message>
        <source>L&apos;appareil %1 exécute peut-être encore son excitation d&apos;étalonnage : l&apos;arrêt lui sera envoyé dès la prochaine connexion.</source>
        <translation>Device %1 may still be running its calibration excitation: it will be sent the stop at the next connection.</translation>
    </message>
    <message numerus="yes">
        <source>Les %n appareils %1 exécutent peut-être encore leur excitation d&apos;étalonnage : l&apos;arrêt sera envoyé à chacun dès sa prochaine connexion.</source>
        <translation>
            <numerusform>The %n device %1 may still be running its calibration excitation: it will be sent the stop at the next connection.</numerusform>
            <numerusform>The %n devices %1 may still be running their calibration excitation: each will be sent the stop at its next connection.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PauseVisualizationAction</name>
    <message>
        <source>Figer le défilement automatique</source>
        <translation>Freeze the automatic scrolling</translation>
    </message>
</context>
<context>
    <name>PlotImageOutput</name>
    <message>
        <source>Image png(*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>Image jpg (*.jpg)</source>
        <translation>JPG image (*.jpg)</translation>
    </message>
    <message>
        <source>Export de la visualisation</source>
        <translation>Export the view</translation>
    </message>
    <message>
        <source>Impossible d&apos;enregistrer l&apos;image %1 : %2</source>
        <translation>Cannot save the image %1: %2</translation>
    </message>
    <message>
        <source>Enregistrement de l&apos;image %1 en cours…</source>
        <translation>Saving the image %1…</translation>
    </message>
    <message>
        <source>Image %1 enregistrée</source>
        <translation>Image %1 saved</translation>
    </message>
</context>
<context>
    <name>PlotRowCaption</name>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>%1 Hz</source>
        <translation>%1 Hz</translation>
    </message>
    <message>
        <source>%2</source>
        <translation>%2</translation>
    </message>
    <message>
        <source>min: %3</source>
        <translation>min: %3</translation>
    </message>
    <message>
        <source>max: %4</source>
        <translation>max: %4</translation>
    </message>
    <message>
        <source>amplitude: %5</source>
        <translation>amplitude: %5</translation>
    </message>
    <message>
        <source>offset: %6</source>
        <translation>offset: %6</translation>
    </message>
    <message>
        <source>aucune valeur finie</source>
        <translation>no finite value</translation>
    </message>
    <message>
        <source>filtre d&apos;affichage appliqué</source>
        <translation>display filter applied</translation>
    </message>
</context>
<context>
    <name>PointLimitNote</name>
    <message>
        <source>Limite de points atteinte : %1</source>
        <translation>Point limit reached: %1</translation>
    </message>
    <message>
        <source>Aucune valeur finie dans la plage affichée (NaN ou infini)</source>
        <translation>No finite value in the range shown (NaN or infinite)</translation>
    </message>
    <message>
        <source>Voie de texte, aucun échantillon à tracer</source>
        <translation>Text channel, no sample to draw</translation>
    </message>
</context>
<context>
    <name>PrintVisualizationAction</name>
    <message>
        <source>Imprimer...</source>
        <translation>Print...</translation>
    </message>
</context>
<context>
    <name>ProgramStart</name>
    <message>
        <source>Les préférences ne peuvent pas être enregistrées dans %1 : les changements de cette session ne seront pas conservés</source>
        <translation>The preferences cannot be saved in %1: the changes of this session will not be kept</translation>
    </message>
    <message>
        <source>Préférences</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>Choisir un dossier des préférences accessible en écriture ? Il servira dès le prochain démarrage.</source>
        <translation>Choose a preferences folder that can be written? It will be used from the next start.</translation>
    </message>
    <message>
        <source>À la dernière fermeture de HALVOREN : %1</source>
        <translation>When HALVOREN last closed: %1</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Aucune donnée d&apos;échantillon dans ce paquet</source>
        <translation>No sample data in this packet</translation>
    </message>
    <message>
        <source>Format de données inconnu : %1</source>
        <translation>Unknown data format: %1</translation>
    </message>
</context>
<context>
    <name>RecentSourcesMenu</name>
    <message>
        <source>Sources de données récentes</source>
        <translation>Recent data sources</translation>
    </message>
</context>
<context>
    <name>RecordDataController</name>
    <message>
        <source>Impossible d&apos;intialisaliser l&apos;enregistrement des données. Aucun writer ne correspond</source>
        <translation>Cannot initialise the data recording: no writer matches</translation>
    </message>
</context>
<context>
    <name>RecordingController</name>
    <message>
        <source>Impossible d&apos;utiliser les préférences car son pointeur vaut null</source>
        <translation>Cannot use the preferences: their pointer is null</translation>
    </message>
    <message>
        <source>Enregistrement arrêté : %1</source>
        <translation>Recording stopped: %1</translation>
    </message>
    <message>
        <source>liaison avec la source de données perdue</source>
        <translation>link to the data source lost</translation>
    </message>
    <message>
        <source>acquisition terminée par la source de données</source>
        <translation>acquisition ended by the data source</translation>
    </message>
    <message>
        <source>Impossible de démarrer l&apos;enregistrement pendant un téléchargement de la mémoire de l&apos;appareil</source>
        <translation>Cannot start recording during a download of the device&apos;s memory</translation>
    </message>
    <message>
        <source>déconnexion de la source de données demandée</source>
        <translation>disconnection of the data source requested</translation>
    </message>
    <message>
        <source>la source transfère sa mémoire, ce transfert n&apos;est pas enregistré</source>
        <translation>the source is transferring its memory, this transfer is not recorded</translation>
    </message>
    <message>
        <source>l&apos;étalonnage arrête l&apos;acquisition pour acquérir sa propre fenêtre de temps</source>
        <translation>the calibration stops the acquisition to acquire its own time window</translation>
    </message>
    <message>
        <source>de bruit du capteur</source>
        <translation>sensor noise</translation>
    </message>
    <message>
        <source>sinus</source>
        <translation>sine</translation>
    </message>
    <message>
        <source>MLS</source>
        <translation>MLS</translation>
    </message>
    <message>
        <source>de polarité</source>
        <translation>polarity</translation>
    </message>
    <message>
        <source>en cours</source>
        <translation>under way</translation>
    </message>
    <message>
        <source>l&apos;étalonnage %1 arrête l&apos;acquisition différée pour s&apos;exécuter en temps réel</source>
        <translation>the %1 calibration stops the deferred acquisition to run in real time</translation>
    </message>
    <message>
        <source>l&apos;étalonnage %1 a été abandonné et son acquisition arrêtée</source>
        <translation>the %1 calibration was given up and its acquisition stopped</translation>
    </message>
    <message>
        <source>Enregistrement des préférences d&apos;enregistrement en cours…</source>
        <translation>Saving the recording preferences…</translation>
    </message>
    <message>
        <source>Préférences d&apos;enregistrement enregistrées</source>
        <translation>Recording preferences saved</translation>
    </message>
    <message>
        <source>Les préférences d&apos;enregistrement ne sont pas encore enregistrées (%1) : elles s&apos;appliquent déjà et seront enregistrées dès que le fichier sera libre</source>
        <translation>The recording preferences are not saved yet (%1): they already apply and will be saved as soon as the file is free</translation>
    </message>
    <message>
        <source>Les préférences d&apos;enregistrement n&apos;ont pas pu être enregistrées (%1) : elles s&apos;appliquent déjà et seront essayées de nouveau au prochain changement de préférences et à la fermeture du programme</source>
        <translation>The recording preferences could not be saved (%1): they already apply and will be tried again at the next change of preferences and when the program closes</translation>
    </message>
    <message>
        <source>La liaison avec la source de données a été perdue pendant l&apos;acquisition : elle est arrêtée.</source>
        <translation>The link with the data source was lost during the acquisition: it is stopped.</translation>
    </message>
    <message>
        <source>Aucun dossier d&apos;enregistrement n&apos;a été choisi : les données sont enregistrées dans %1 (« Configurer l&apos;enregistrement des données... » en choisit un autre)</source>
        <translation>No recording folder was chosen: the data are recorded in %1 (“Configure data recording...” chooses another)</translation>
    </message>
</context>
<context>
    <name>RefusedFields</name>
    <message>
        <source>%1 : %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>RemoveAllSelectedlPlotMarkersVisualizationAction</name>
    <message>
        <source>Supprime tous les curseurs des courbes sélectionnées</source>
        <translation>Remove every cursor of the selected curves</translation>
    </message>
</context>
<context>
    <name>RemoveFilterAction</name>
    <message>
        <source>Supprimer le filtre</source>
        <translation>Remove the filter</translation>
    </message>
</context>
<context>
    <name>RemoveSaveAction</name>
    <message>
        <source>Supprimer les validations sélectionnées (les fichiers concernés seront définitivement supprimés)</source>
        <translation>Delete the selected validations (their files will be permanently deleted)</translation>
    </message>
    <message>
        <source>Impossible de supprimers des noeuds sélectionnée d&apos;un arbre qui vaut null</source>
        <translation>Cannot delete selected nodes from a null tree</translation>
    </message>
    <message>
        <source>Impossible de supprimer des validations car le controller de sauvegarde vaut null</source>
        <translation>Cannot delete validations: the save controller is null</translation>
    </message>
    <message>
        <source>Suppression des validations</source>
        <translation>Delete validations</translation>
    </message>
    <message numerus="yes">
        <source>%n validation(s) et leurs fichiers seront définitivement supprimés. Continuer ?</source>
        <translation>
            <numerusform>%n validation and its files will be permanently deleted. Continue?</numerusform>
            <numerusform>%n validations and their files will be permanently deleted. Continue?</numerusform>
        </translation>
    </message>
    <message>
        <source>Aucune validation sélectionnée : sélectionnez d&apos;un clic les validations à supprimer (cocher une validation ne fait que l&apos;afficher)</source>
        <translation>No validation selected: click the validations to remove to select them (ticking a validation only shows it)</translation>
    </message>
    <message>
        <source>La liste des validations a changé pendant la question : aucune validation n&apos;a été supprimée, sélectionnez-les de nouveau</source>
        <translation>The list of validations changed while the question was shown: no validation was removed, select them again</translation>
    </message>
</context>
<context>
    <name>RemoveSelectedGraphVisualizationAction</name>
    <message>
        <source>Supprimer les graphiques sélectionnés</source>
        <translation>Remove the selected plots</translation>
    </message>
</context>
<context>
    <name>ReplaceQuestion</name>
    <message>
        <source>Le fichier %1 existe déjà. Voulez-vous le remplacer ?</source>
        <translation>The file %1 already exists. Do you want to replace it?</translation>
    </message>
    <message>
        <source>Pendant la question, %1 est devenu un lien symbolique vers %2 : le remplacer écrirait dans %2. Voulez-vous remplacer %2 ?</source>
        <translation>While the question was open, %1 became a symbolic link to %2: replacing it would write into %2. Do you want to replace %2?</translation>
    </message>
    <message>
        <source>Pendant la question, %1 est devenu %2. Voulez-vous le remplacer ?</source>
        <translation>While the question was open, %1 became %2. Do you want to replace it?</translation>
    </message>
    <message>
        <source>%1 (lien symbolique vers %2)</source>
        <translation>%1 (symbolic link to %2)</translation>
    </message>
    <message>
        <source>Le fichier %1 existe déjà : c&apos;est un lien symbolique vers %2, le remplacer écrirait dans %2. Voulez-vous remplacer %2 ?</source>
        <translation>The file %1 already exists: it is a symbolic link to %2, replacing it would write into %2. Do you want to replace %2?</translation>
    </message>
</context>
<context>
    <name>ReplacingFileWriter</name>
    <message>
        <source>remplacement impossible : %1</source>
        <translation>cannot replace: %1</translation>
    </message>
    <message>
        <source>lecture impossible : %1</source>
        <translation>cannot read: %1</translation>
    </message>
</context>
<context>
    <name>ReportingRollingFileAppender</name>
    <message>
        <source>L&apos;écriture du journal %1 fonctionne de nouveau : %2 lignes perdues depuis %3 (%4)</source>
        <translation>Writing the log file %1 works again: %2 lines lost since %3 (%4)</translation>
    </message>
    <message>
        <source>écriture impossible : le programme qui reçoit les données ne les lit plus</source>
        <translation>cannot write: the program receiving the data no longer reads it</translation>
    </message>
    <message>
        <source>Le fichier de verrou %1 du journal est tenu par un autre programme : les lignes sont écrites sans attendre leur tour et la rotation du journal attend sa libération</source>
        <translation>The log&apos;s lock file %1 is held by another program: lines are written without waiting for their turn and the log rotation waits until it is released</translation>
    </message>
    <message>
        <source>Le fichier de verrou %1 du journal est libéré : les lignes attendent de nouveau leur tour</source>
        <translation>The log&apos;s lock file %1 is released: lines wait for their turn again</translation>
    </message>
    <message>
        <source>Échec de l&apos;écriture du journal %1 (%2) : ses lignes sont perdues jusqu&apos;au retour de l&apos;écriture</source>
        <translation>Writing the log file %1 failed (%2): its lines are lost until writing works again</translation>
    </message>
</context>
<context>
    <name>RunnableObject</name>
    <message>
        <source>Le traitement &apos;%1&apos; est déjà lancé</source>
        <translation>The task &apos;%1&apos; is already running</translation>
    </message>
    <message>
        <source>Aucun thread libre pour le traitement &apos;%1&apos; : il démarrera dès qu&apos;un thread se libérera (threads actifs : %2 sur %3)</source>
        <translation>No free thread for the task &apos;%1&apos;: it will start as soon as a thread is free (active threads: %2 of %3)</translation>
    </message>
</context>
<context>
    <name>SaveDataController</name>
    <message>
        <source>Impossible de lire le fichier %1</source>
        <translation>Cannot read the file %1</translation>
    </message>
    <message>
        <source>Impossible d&apos;utiliser un data Manager qui vaut null</source>
        <translation>Cannot use a null data manager</translation>
    </message>
    <message>
        <source>Impossible de mettre de créer les données sélectionné: le manager de données vaut null</source>
        <translation>Cannot create the selected data: the data manager is null</translation>
    </message>
    <message>
        <source>Impossible de charger le noeud %1 qui n&apos;est pas de type: ImportFileNode</source>
        <translation>Cannot load node %1: it is not an ImportFileNode</translation>
    </message>
    <message>
        <source>Impossible de supprimer les fichier du noeud %1 qui n&apos;est pas de type ImportFileNode requis</source>
        <translation>Cannot delete the files of node %1: it is not an ImportFileNode</translation>
    </message>
    <message>
        <source>Suppression refusée : le fichier %1 n&apos;est pas dans le dossier de sauvegarde %2</source>
        <translation>Deletion refused: the file %1 is not in the save folder %2</translation>
    </message>
    <message>
        <source>Impossible de supprimer la validation %1 : %2</source>
        <translation>Cannot delete the validation %1: %2</translation>
    </message>
    <message>
        <source>Impossible de supprimer le fichier %1 : %2</source>
        <translation>Cannot delete the file %1: %2</translation>
    </message>
    <message>
        <source>Impossible d&apos;obtenir la description d&apos;une validation à partir d&apos;un noeud null</source>
        <translation>Cannot get a validation&apos;s description from a null node</translation>
    </message>
    <message numerus="yes">
        <source>%n validation(s) ne sont plus dans le dossier de sauvegarde, supprimées par un autre programme : %1</source>
        <translation>
            <numerusform>%n validation is no longer in the save folder, removed by another program: %1</numerusform>
            <numerusform>%n validations are no longer in the save folder, removed by another program: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>La validation %1 n&apos;est plus dans le dossier de sauvegarde, supprimée par un autre programme : elle n&apos;est pas affichée</source>
        <translation>The validation %1 is no longer in the save folder, removed by another program: it is not shown</translation>
    </message>
</context>
<context>
    <name>SaveMSeedSDSData</name>
    <message>
        <source>L&apos;archive contient des fichiers nommés avec l&apos;extension .mseed (%1) : l&apos;enregistrement se poursuit dans les fichiers au nom SDS (%2)</source>
        <translation>The archive holds files named with the .mseed extension (%1): recording goes on in the files with SDS names (%2)</translation>
    </message>
</context>
<context>
    <name>SaveZelvoData</name>
    <message>
        <source>Impossible de trouver les information associée au noeud %1</source>
        <translation>Cannot find the details of node %1</translation>
    </message>
    <message>
        <source>Attention, l&apos;indentifiant du couple stationChannel a été trouvé %1 &gt;=10) son ABBR fera donc plus de 4 caractère rendant instable à la lecture le nom du fichier zelvo généré</source>
        <translation>Warning: the station/channel pair&apos;s identifier was found %1 (&gt;=10): its abbreviation will exceed 4 characters, which makes the generated Zelvo file name unreliable to read</translation>
    </message>
    <message>
        <source>Impossible d&apos;initialiser l&apos;écriture dans le fichier %1 pour le packet d&apos;indentifiant %2</source>
        <translation>Cannot start writing the file %1 for packet %2</translation>
    </message>
    <message>
        <source>Impossible de lire le fichier %1</source>
        <translation>Cannot read the file %1</translation>
    </message>
    <message>
        <source>Le fichier temporaire %1 a été converti en fichier Zelvo</source>
        <translation>The temporary file %1 was converted into a Zelvo file</translation>
    </message>
    <message>
        <source>Conversion du fichier temporaire %1 laissé par un enregistrement précédent</source>
        <translation>Converting the temporary file %1 left by an earlier recording</translation>
    </message>
    <message>
        <source>Besoin d&apos;un nouveau fichier: Détection d&apos;une discontinuité: (%1&gt;%2) (%3&lt;%4), tol: %5</source>
        <translation>New file needed: discontinuity detected: (%1&gt;%2) (%3&lt;%4), tol: %5</translation>
    </message>
    <message>
        <source>Le fichier temporaire %1 n&apos;a pu être converti en fichier Zelvo : il reste lisible par l&apos;import et sera converti au prochain enregistrement dans ce dossier</source>
        <translation>The temporary file %1 could not be converted into a Zelvo file: import can still read it, and it will be converted at the next recording in this folder</translation>
    </message>
    <message>
        <source>Conversion du fichier temporaire %1 laissé par un enregistrement précédent, sans les codes de sa station et de sa voie : le fichier Zelvo est récupéré sans codes</source>
        <translation>Converting the temporary file %1 left by an earlier recording, without its station and channel codes: the Zelvo file is recovered without codes</translation>
    </message>
    <message>
        <source>Le nom %1 est déjà pris par un fichier qui n&apos;est pas de cet enregistrement : les échantillons sont écrits dans %2</source>
        <translation>The name %1 is taken by a file that is not this recording&apos;s: the samples are written in %2</translation>
    </message>
    <message>
        <source>Échec de la conversion du fichier temporaire %1 en fichier Zelvo %2 (%3) : le fichier temporaire est conservé</source>
        <translation>Converting the temporary file %1 into the Zelvo file %2 failed (%3): the temporary file is kept</translation>
    </message>
</context>
<context>
    <name>SavesAtQuit</name>
    <message>
        <source>Les préférences ne sont pas encore enregistrées (%1) : HALVOREN se fermera dès qu&apos;elles le seront, le fichier libéré.</source>
        <translation>The preferences are not saved yet (%1): HALVOREN will close as soon as they are, once the file is free.</translation>
    </message>
    <message>
        <source>Les préférences n&apos;ont pas pu être enregistrées (%1).</source>
        <translation>The preferences could not be saved (%1).</translation>
    </message>
    <message>
        <source>Les validations suivantes sont en cours d&apos;enregistrement : HALVOREN se fermera dès qu&apos;elles seront enregistrées.
%1</source>
        <translation>The following validations are being saved: HALVOREN will close as soon as they are saved.
%1</translation>
    </message>
    <message>
        <source>Les préférences sont en cours d&apos;enregistrement : HALVOREN se fermera dès qu&apos;elles seront enregistrées.</source>
        <translation>The preferences are being saved: HALVOREN will close as soon as they are saved.</translation>
    </message>
    <message>
        <source>Fermeture de HALVOREN</source>
        <translation>Closing HALVOREN</translation>
    </message>
    <message>
        <source>Quitter sans attendre</source>
        <translation>Quit without waiting</translation>
    </message>
    <message>
        <source>Ne pas quitter</source>
        <translation>Do not quit</translation>
    </message>
    <message>
        <source>« Quitter sans attendre » abandonne l&apos;enregistrement des validations qui ne sont pas encore écrites.</source>
        <translation>“Quit without waiting” gives up saving the validations not written yet.</translation>
    </message>
    <message>
        <source>« Quitter sans attendre » abandonne les derniers changements des préférences.</source>
        <translation>“Quit without waiting” gives up the last changes to the preferences.</translation>
    </message>
    <message>
        <source>Le fichier %1, en cours d&apos;écriture à la fermeture de HALVOREN, s&apos;achève sans que son issue soit vérifiée</source>
        <translation>The file %1, being written when HALVOREN closed, ends without its outcome being checked</translation>
    </message>
    <message>
        <source>Fichiers non écrits, abandonnés à la fermeture de HALVOREN : %1</source>
        <translation>Files not written, given up as HALVOREN closed: %1</translation>
    </message>
    <message>
        <source>Les fichiers suivants sont en cours d&apos;écriture : HALVOREN se fermera dès qu&apos;ils seront écrits.
%1</source>
        <translation>The following files are being written: HALVOREN will close as soon as they are written.
%1</translation>
    </message>
    <message>
        <source>« Quitter sans attendre » abandonne les fichiers qui attendent leur tour ; celui en cours d&apos;écriture s&apos;achève sans que son issue soit vérifiée.</source>
        <translation>“Quit without waiting” gives up the files waiting their turn; the one being written ends without its outcome being checked.</translation>
    </message>
    <message>
        <source>%1 (en cours d&apos;écriture)</source>
        <translation>%1 (being written)</translation>
    </message>
    <message>
        <source>%1 (attend son tour)</source>
        <translation>%1 (waiting its turn)</translation>
    </message>
    <message>
        <source>« Quitter sans attendre » arrête les téléchargements en cours : leurs enregistrements sont gardés dans un fichier partiel, le fichier choisi n&apos;est pas remplacé.</source>
        <translation>“Quit without waiting” stops the downloads under way: their records are kept in a partial file, the chosen file is not replaced.</translation>
    </message>
    <message>
        <source>La suppression de %1, en cours à la fermeture de HALVOREN, s&apos;achève sans que son issue soit vérifiée</source>
        <translation>The removal of %1, under way when HALVOREN closed, ends without its outcome being checked</translation>
    </message>
    <message>
        <source>Suppressions abandonnées à la fermeture de HALVOREN, ces validations restent : %1</source>
        <translation>Removals given up when HALVOREN closed, these validations stay: %1</translation>
    </message>
    <message>
        <source>%1 (suppression en cours)</source>
        <translation>%1 (being removed)</translation>
    </message>
    <message>
        <source>%1 (suppression qui attend son tour)</source>
        <translation>%1 (removal waiting its turn)</translation>
    </message>
    <message>
        <source>Les fichiers suivants sont en cours d&apos;écriture ou de suppression : HALVOREN se fermera dès que ce sera fait.
%1</source>
        <translation>The following files are being written or removed: HALVOREN will close as soon as this is done.
%1</translation>
    </message>
    <message>
        <source>« Quitter sans attendre » abandonne les suppressions qui attendent leur tour : leurs validations restent.</source>
        <translation>“Quit without waiting” gives up the removals waiting their turn: their validations stay.</translation>
    </message>
    <message>
        <source>Abandonné à la fermeture de HALVOREN, non appliqué : %1</source>
        <translation>Given up when HALVOREN closed, not applied: %1</translation>
    </message>
    <message>
        <source>Ce que vous avez préparé n&apos;est pas appliqué : quitter l&apos;abandonne.
%1</source>
        <translation>What you prepared is not applied: quitting gives it up.
%1</translation>
    </message>
    <message>
        <source>Quitter quand même</source>
        <translation>Quit anyway</translation>
    </message>
    <message>
        <source>« %1 » abandonne ce que vous avez préparé et pas appliqué.</source>
        <translation>“%1” gives up what you prepared and did not apply.</translation>
    </message>
</context>
<context>
    <name>SelectAllGraphVisualizationAction</name>
    <message>
        <source>Sélectionner tous les graphiques</source>
        <translation>Select all plots</translation>
    </message>
</context>
<context>
    <name>SelectDataSourceAction</name>
    <message>
        <source>Sélectionner la source de données</source>
        <translation>Select the data source</translation>
    </message>
</context>
<context>
    <name>SelectionPluginDialog</name>
    <message>
        <source>Sélection de la source de données</source>
        <translation>Data source selection</translation>
    </message>
</context>
<context>
    <name>SelectionTreeWidgetItem</name>
    <message>
        <source>Unité = %1</source>
        <translation>Unit = %1</translation>
    </message>
    <message>
        <source>Sensibilité = %1</source>
        <translation>Sensitivity = %1</translation>
    </message>
    <message>
        <source>Filtre passe-bas, Fcut=%1 Hz</source>
        <translation>Low-pass filter, Fcut=%1 Hz</translation>
    </message>
    <message>
        <source>Filtre passe-haut, Fcut=%1 Hz</source>
        <translation>High-pass filter, Fcut=%1 Hz</translation>
    </message>
    <message>
        <source>Filtre passe-bande, F1=%1 Hz, F2=%2 Hz</source>
        <translation>Band-pass filter, F1=%1 Hz, F2=%2 Hz</translation>
    </message>
    <message>
        <source>Filtre inconnu</source>
        <translation>Unknown filter</translation>
    </message>
</context>
<context>
    <name>SelectionWidget</name>
    <message>
        <source>Sélection</source>
        <translation>Selection</translation>
    </message>
    <message>
        <source>Fichiers</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>Sauvegardes</source>
        <translation>Saves</translation>
    </message>
    <message>
        <source>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-size:8pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;Description de la dernière validation sélectionnée&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-size:8pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;Description of the last selected validation&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Acquisition</source>
        <translation>Acquisition</translation>
    </message>
    <message>
        <source>Temps réel</source>
        <translation>Real time</translation>
    </message>
    <message>
        <source>Différé</source>
        <translation>Deferred</translation>
    </message>
    <message>
        <source>Date de début</source>
        <translation>Start date</translation>
    </message>
    <message>
        <source>Durée</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>HH:mm:ss</source>
        <translation>HH:mm:ss</translation>
    </message>
    <message>
        <source>l&apos;action actionStartAcquisition est inexistante !</source>
        <translation>the actionStartAcquisition action does not exist!</translation>
    </message>
    <message>
        <source>Début proposé à l&apos;heure de l&apos;ordinateur (aucun appareil connecté)</source>
        <translation>Start proposed in the computer&apos;s time (no device connected)</translation>
    </message>
    <message>
        <source>Début proposé à l&apos;heure du VR7</source>
        <translation>Start proposed in the VR7&apos;s time</translation>
    </message>
    <message>
        <source>Début proposé à l&apos;heure de l&apos;ordinateur (heure du VR7 inconnue)</source>
        <translation>Start proposed in the computer&apos;s time (VR7 time unknown)</translation>
    </message>
</context>
<context>
    <name>SettingsFactory</name>
    <message>
        <source>Impossible de créer le dossier des préférences de l&apos;utilisateur %1 : les changements ne seront pas conservés</source>
        <translation>Cannot create the user settings folder %1: changes will not be kept</translation>
    </message>
    <message>
        <source>Impossible de créer le fichier des préférences de l&apos;utilisateur %1 : les changements ne seront pas conservés</source>
        <translation>Cannot create the user settings file %1: changes will not be kept</translation>
    </message>
    <message>
        <source>Fichier des préférences de l&apos;utilisateur %1 créé à partir des valeurs par défaut</source>
        <translation>User settings file %1 created from the defaults</translation>
    </message>
    <message>
        <source>Fichier de préférences par défaut %1 introuvable : les valeurs intégrées sont utilisées</source>
        <translation>Default settings file %1 not found: built-in defaults are used</translation>
    </message>
</context>
<context>
    <name>SettingsFileWriter</name>
    <message>
        <source>dossier de travail %1, %2</source>
        <translation>working folder %1, %2</translation>
    </message>
    <message>
        <source>les valeurs ne se relisent pas à l&apos;identique</source>
        <translation>the values do not read back the same</translation>
    </message>
    <message>
        <source>fichier tenu par un autre programme (verrou %1)</source>
        <translation>file held by another program (lock %1)</translation>
    </message>
    <message>
        <source>Fichier de préférences %1 : une entrée sans clé est abandonnée</source>
        <translation>Settings file %1: an entry without a key is dropped</translation>
    </message>
    <message>
        <source>Fichier de préférences %1 : les entrées qui ne se relisent pas telles qu&apos;écrites sont abandonnées : %2</source>
        <translation>Settings file %1: entries that do not read back as written are dropped: %2</translation>
    </message>
    <message>
        <source>écriture abandonnée à la fermeture du programme</source>
        <translation>write given up as the program closed</translation>
    </message>
</context>
<context>
    <name>SinusCalibration</name>
    <message>
        <source>Paramètres de calibration sinusoïdale invalides : fréquence %1 mHz, répétitions %2</source>
        <translation>Invalid sine calibration parameters: frequency %1 mHz, repetitions %2</translation>
    </message>
</context>
<context>
    <name>SourceUnloadAtQuit</name>
    <message>
        <source>Fermeture : attente de la réponse de l&apos;appareil à l&apos;arrêt de l&apos;étalonnage…</source>
        <translation>Closing: waiting for the device&apos;s answer to the calibration stop…</translation>
    </message>
    <message>
        <source>Fermeture : attente de la déconnexion de la source de données…</source>
        <translation>Closing: waiting for the data source to disconnect…</translation>
    </message>
    <message>
        <source>Fermeture de HALVOREN</source>
        <translation>Closing HALVOREN</translation>
    </message>
</context>
<context>
    <name>SpanSpectrumPicture</name>
    <message>
        <source>Fenêtre de %1 % des points (%2 s), recouvrement de %3 %, lissage par fraction d&apos;octave : %4</source>
        <translation>Window of %1 % of the points (%2 s), overlap of %3 %, fractional-octave smoothing: %4</translation>
    </message>
    <message>
        <source>oui</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>non</source>
        <translation>no</translation>
    </message>
</context>
<context>
    <name>SpectrumCurves</name>
    <message>
        <source>Le conteneur de données associé au noeud %1 n&apos;existe pas, la DSP ne pourra pas être calculée</source>
        <translation>The data container of node %1 does not exist: its PSD cannot be computed</translation>
    </message>
    <message>
        <source>visible</source>
        <translation>visible</translation>
    </message>
    <message>
        <source>masquée</source>
        <translation>hidden</translation>
    </message>
</context>
<context>
    <name>SpectrumNote</name>
    <message>
        <source>aucune donnée dans la plage affichée</source>
        <translation>no data in the range shown</translation>
    </message>
    <message>
        <source>pas de spectre, trop peu de points pour une fenêtre</source>
        <translation>no spectrum, too few points for one window</translation>
    </message>
    <message>
        <source>pas de spectre, la taille ou le recouvrement de la fenêtre n&apos;est pas valide</source>
        <translation>no spectrum, the window size or overlap is not valid</translation>
    </message>
    <message>
        <source>pas de spectre, toutes les fenêtres contiennent des valeurs non finies (NaN ou infini)</source>
        <translation>no spectrum, every window holds non-finite values (NaN or infinity)</translation>
    </message>
    <message>
        <source>pas de spectre, le signal est nul sur toute la plage affichée</source>
        <translation>no spectrum, the signal is zero over the whole range shown</translation>
    </message>
    <message>
        <source>pas de spectre, le calcul a échoué</source>
        <translation>no spectrum, the computation failed</translation>
    </message>
    <message>
        <source>moyenne de %1 segments continus, sans les trous entre eux</source>
        <translation>average of %1 unbroken runs, without the gaps between them</translation>
    </message>
    <message>
        <source>spectre à %1 Hz seulement, données à %2 Hz écartées %3</source>
        <translation>spectrum at %1 Hz only, data at %2 Hz left out %3</translation>
    </message>
    <message>
        <source>valeurs passées par le filtre d&apos;affichage</source>
        <translation>values passed through the display filter</translation>
    </message>
    <message>
        <source>%1 : %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source> ; </source>
        <translation>; </translation>
    </message>
    <message>
        <source>du %1 au %2 UTC</source>
        <translation>from %1 to %2 UTC</translation>
    </message>
    <message numerus="yes">
        <source>%n fenêtres écartées, valeurs non finies (NaN ou infini)</source>
        <translation>
            <numerusform>%n window left out, non-finite values (NaN or infinity)</numerusform>
            <numerusform>%n windows left out, non-finite values (NaN or infinity)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n segments plus courts qu&apos;une fenêtre écartés %1</source>
        <translation>
            <numerusform>%n run shorter than one window left out %1</numerusform>
            <numerusform>%n runs shorter than one window left out %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n segments plus courts qu&apos;une fenêtre écartés, %1 s en tout</source>
        <translation>
            <numerusform>%n run shorter than one window left out, %1 s in all</numerusform>
            <numerusform>%n runs shorter than one window left out, %1 s in all</numerusform>
        </translation>
    </message>
    <message>
        <source>pas encore d&apos;échantillon reçu, unité encore inconnue</source>
        <translation>no sample received yet, unit not known yet</translation>
    </message>
    <message>
        <source>voie de texte, aucun échantillon à tracer</source>
        <translation>text channel, no sample to draw</translation>
    </message>
</context>
<context>
    <name>SpectrumPatternChoice</name>
    <message>
        <source>Aucun</source>
        <translation>None</translation>
    </message>
</context>
<context>
    <name>SpectrumRequests</name>
    <message>
        <source>Impossible de calculer la DSP, les données associées sont nulles</source>
        <translation>Cannot compute the PSD: its data are null</translation>
    </message>
</context>
<context>
    <name>StartAcquisitionAction</name>
    <message>
        <source>Démarrer l&apos;acquisition</source>
        <translation>Start the acquisition</translation>
    </message>
    <message>
        <source>Impossible de démarrer l&apos;acquisition : aucune voie choisie, cochez les voies à acquérir</source>
        <translation>Cannot start the acquisition: no channel chosen, tick the channels to acquire</translation>
    </message>
    <message>
        <source>Impossible de démarrer l&apos;acquisition : %1</source>
        <translation>Cannot start the acquisition: %1</translation>
    </message>
</context>
<context>
    <name>StopAcquisitionAction</name>
    <message>
        <source>Arrêter l&apos;acquisition</source>
        <translation>Stop the acquisition</translation>
    </message>
</context>
<context>
    <name>SynchronizeHorizontalVisualizationAction</name>
    <message>
        <source>Synchroniser les axes de temps</source>
        <translation>Synchronize the time axes</translation>
    </message>
</context>
<context>
    <name>SynchronizeVerticalVisualizationAction</name>
    <message>
        <source>Synchroniser les axes des ordonnées</source>
        <translation>Synchronize the vertical axes</translation>
    </message>
</context>
<context>
    <name>TableLogMessageModel</name>
    <message>
        <source>Provenance</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Source de données</source>
        <translation>Data source</translation>
    </message>
</context>
<context>
    <name>ThreadableDataSource</name>
    <message>
        <source>Le pilote n&apos;a pas créé de source de données</source>
        <translation>The driver created no data source</translation>
    </message>
</context>
<context>
    <name>TimedCalibration</name>
    <message>
        <source>Le VR7 a refusé le démarrage de l&apos;étalonnage %1 : il a répondu %2 ; l&apos;étalonnage n&apos;a pas commencé.</source>
        <translation>The VR7 refused the calibration start %1: it answered %2; the calibration did not start.</translation>
    </message>
    <message>
        <source>Le VR7 a refusé l&apos;arrêt de l&apos;étalonnage : il exécute peut-être encore son excitation ; l&apos;arrêt lui sera envoyé de nouveau à la prochaine connexion.</source>
        <translation>The VR7 refused the calibration stop: it may still be running its excitation; the stop will be sent again at the next connection.</translation>
    </message>
    <message>
        <source>Le VR7 n&apos;a pas répondu à l&apos;arrêt de l&apos;étalonnage : il exécute peut-être encore son excitation ; l&apos;arrêt lui sera envoyé de nouveau à la prochaine connexion.</source>
        <translation>The VR7 did not answer the calibration stop: it may still be running its excitation; the stop will be sent again at the next connection.</translation>
    </message>
    <message>
        <source>Le VR7 n&apos;a pas répondu à la commande de démarrage de l&apos;étalonnage : l&apos;étalonnage n&apos;a pas commencé ; il a accepté l&apos;arrêt demandé au cas où il l&apos;aurait commencé.</source>
        <translation>The VR7 did not answer the calibration start command: the calibration did not start; it accepted the stop asked in case it had started it.</translation>
    </message>
    <message>
        <source>Le VR7 n&apos;a pas répondu à la commande de démarrage de l&apos;étalonnage et a refusé son arrêt : il exécute peut-être son excitation ; l&apos;arrêt lui sera envoyé de nouveau à la prochaine connexion.</source>
        <translation>The VR7 did not answer the calibration start command and refused its stop: it may be running its excitation; the stop will be sent to it again at the next connection.</translation>
    </message>
    <message>
        <source>Le VR7 n&apos;a pas répondu à la commande de démarrage de l&apos;étalonnage, ni à son arrêt, la liaison restant ouverte : il exécute peut-être son excitation ; l&apos;arrêt lui sera envoyé de nouveau à la prochaine connexion.</source>
        <translation>The VR7 answered neither the calibration start command nor its stop, while the link stayed open: it may be running its excitation; the stop will be sent to it again at the next connection.</translation>
    </message>
    <message>
        <source>Le VR7 n&apos;a pas répondu à temps à la commande de démarrage de l&apos;étalonnage, et sa seule réponse venue après l&apos;arrêt peut être celle du démarrage : il exécute peut-être son excitation ; l&apos;arrêt lui sera envoyé de nouveau à la prochaine connexion.</source>
        <translation>The VR7 did not answer the calibration start command in time, and its only answer after the stop may be the start&apos;s: it may be running its excitation; the stop will be sent to it again at the next connection.</translation>
    </message>
    <message>
        <source>Le VR7 a répondu après l&apos;arrêt de l&apos;étalonnage une seule fois, peut-être au démarrage : il exécute peut-être encore son excitation ; l&apos;arrêt lui sera envoyé de nouveau à la prochaine connexion.</source>
        <translation>The VR7 answered only once after the calibration stop, perhaps to its start: it may still be running its excitation; the stop will be sent to it again at the next connection.</translation>
    </message>
</context>
<context>
    <name>TimerProgressBar</name>
    <message>
        <source>Mise à jour dans %1 s</source>
        <translation>Update in %1 s</translation>
    </message>
</context>
<context>
    <name>ToastWidget</name>
    <message>
        <source>Connexion</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>Notification message</source>
        <translation>Notification message</translation>
    </message>
    <message>
        <source>Les autres messages de ce bandeau</source>
        <translation>The other messages of this banner</translation>
    </message>
    <message>
        <source>Fermer le message</source>
        <translation>Close the message</translation>
    </message>
    <message>
        <source>Derniers messages</source>
        <translation>Latest messages</translation>
    </message>
</context>
<context>
    <name>TypedDateTimeReader</name>
    <message>
        <source>Saisir une date.</source>
        <translation>Type a date.</translation>
    </message>
    <message>
        <source>Saisir une durée.</source>
        <translation>Type a duration.</translation>
    </message>
    <message>
        <source>« %1 » n&apos;est pas une date de la forme %2.</source>
        <translation>“%1” is not a date such as %2.</translation>
    </message>
    <message>
        <source>« %1 » n&apos;est pas une durée de la forme %2.</source>
        <translation>“%1” is not a duration such as %2.</translation>
    </message>
    <message>
        <source>« %1 » n&apos;est pas entre %2 et %3.</source>
        <translation>“%1” is not between %2 and %3.</translation>
    </message>
</context>
<context>
    <name>TypedNumberReader</name>
    <message>
        <source>« %1 » n&apos;est pas un nombre entier.</source>
        <translation>“%1” is not a whole number.</translation>
    </message>
    <message>
        <source>« %1 » a plus de %2 décimales.</source>
        <translation>“%1” has more than %2 decimals.</translation>
    </message>
    <message>
        <source>« %1 » est hors des limites : de %2 à %3.</source>
        <translation>“%1” is out of bounds: from %2 to %3.</translation>
    </message>
    <message>
        <source>Saisir un nombre.</source>
        <translation>Type a number.</translation>
    </message>
    <message>
        <source>« %1 » n&apos;est pas un nombre.</source>
        <translation>“%1” is not a number.</translation>
    </message>
    <message>
        <source>« %1 » n&apos;est pas un nombre : un seul séparateur décimal, les milliers par groupes de trois chiffres.</source>
        <translation>“%1” is not a number: one decimal mark only, thousands in groups of three digits.</translation>
    </message>
    <message>
        <source>« %1 » est ambigu : « %2 » peut séparer les milliers ou les décimales. Écrire le nombre sans séparateur de milliers.</source>
        <translation>“%1” is ambiguous: “%2” may separate thousands or decimals. Type the number without a thousands separator.</translation>
    </message>
    <message>
        <source>Réglage %1 = « %2 » : %3 La valeur %4 est utilisée.</source>
        <translation>Setting %1 = “%2”: %3 The value %4 is used.</translation>
    </message>
    <message>
        <source>« %1 » : ce champ prend un nombre sans unité.</source>
        <translation>“%1”: this field takes a number without a unit.</translation>
    </message>
    <message>
        <source>« %1 » : l&apos;unité de ce champ est %2.</source>
        <translation>“%1”: this field&apos;s unit is %2.</translation>
    </message>
</context>
<context>
    <name>TypedTextGuard</name>
    <message>
        <source>Échap reprend %1.</source>
        <translation>Escape takes %1 back.</translation>
    </message>
</context>
<context>
    <name>UnselectAllGraphVisualizationAction</name>
    <message>
        <source>Annuler la sélection de tous les graphiques</source>
        <translation>Deselect all plots</translation>
    </message>
</context>
<context>
    <name>UpdateHealthStatesAction</name>
    <message>
        <source>Actualiser les statuts</source>
        <translation>Refresh the health states</translation>
    </message>
</context>
<context>
    <name>UpscaleCurvesVisualizationAction</name>
    <message>
        <source>Activer le sur-échantillonage</source>
        <translation>Enable upsampling</translation>
    </message>
</context>
<context>
    <name>VR7AcquireSequence</name>
    <message>
        <source>Erreur détectée lors de l&apos;execution de la séquence de démarrage de l&apos;acquisition</source>
        <translation>Error detected while running the acquisition start sequence</translation>
    </message>
    <message>
        <source>Démarrage de l&apos;acquisition temps réel</source>
        <translation>Starting the real-time acquisition</translation>
    </message>
    <message>
        <source>Démarrage de l&apos;acquisition temps différé</source>
        <translation>Starting the deferred acquisition</translation>
    </message>
    <message>
        <source>Le VR7 a refusé la demande d&apos;acquisition (réponse ERROR à %1) : fin de l&apos;acquisition</source>
        <translation>The VR7 refused the acquisition request (ERROR answer to %1): the acquisition ends</translation>
    </message>
    <message>
        <source>Connexion fermée à la demande : fin de l&apos;acquisition</source>
        <translation>Connection closed on request: acquisition ended</translation>
    </message>
    <message>
        <source>Acquisition incomplète : le VR7 a clos la fenêtre de temps sans ses données %1 ; son horloge a pu sauter en avant au-delà de la fin de la fenêtre</source>
        <translation>Acquisition incomplete: the VR7 closed the time window without its data %1; its clock may have jumped ahead past the end of the window</translation>
    </message>
    <message>
        <source>Échec de l&apos;envoi de la commande de démarrage de l&apos;acquisition</source>
        <translation>Failed to send the acquisition start command</translation>
    </message>
</context>
<context>
    <name>VR7BaseUploadFirmwareSequence</name>
    <message>
        <source>Lecture du firmware en cours...</source>
        <translation>Reading the firmware...</translation>
    </message>
    <message>
        <source>Firmware chargé avec succès</source>
        <translation>Firmware loaded</translation>
    </message>
    <message>
        <source>Programme de premier étage introuvable ou illisible : %1</source>
        <translation>First-stage program missing or unreadable: %1</translation>
    </message>
    <message>
        <source>Le programme de premier étage %1 doit faire %2 octets, taille lue = %3</source>
        <translation>The first-stage program %1 must be %2 bytes long, size read = %3</translation>
    </message>
    <message>
        <source>Envoi des commandes d&apos;initialisation du téléchargement...</source>
        <translation>Sending the upload initialisation commands...</translation>
    </message>
    <message>
        <source>Téléchargment du firmware en cours...</source>
        <translation>Uploading the firmware...</translation>
    </message>
    <message>
        <source>Envoi commande pour sauter à l&apos;adresse 0x301000</source>
        <translation>Sending the command to jump to address 0x301000</translation>
    </message>
    <message>
        <source>Téléchargment vers le VR7 terminé</source>
        <translation>Upload to the VR7 finished</translation>
    </message>
</context>
<context>
    <name>VR7BootMonitorNotice</name>
    <message>
        <source>Aucun logiciel interne n&apos;est installé : seul le moniteur de démarrage du VR7 répond. Les pages restent vides tant que le logiciel interne n&apos;est pas installé depuis la page « Logiciel interne ».</source>
        <translation>No firmware is installed: only the VR7&apos;s boot monitor answers. The pages stay empty until the firmware is installed from the “Firmware” page.</translation>
    </message>
</context>
<context>
    <name>VR7CalibrationConfigurationWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Paramètre</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Valeur</source>
        <translation>Value</translation>
    </message>
</context>
<context>
    <name>VR7CalibrationWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Périodicité</source>
        <translation>Recurrence</translation>
    </message>
    <message>
        <source> min</source>
        <translation> min</translation>
    </message>
    <message>
        <source>Date de la 1ère exécution</source>
        <translation>Date of the first run</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Appliquer</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Jamais</source>
        <translation>Never</translation>
    </message>
    <message>
        <source>Unique</source>
        <translation>Once</translation>
    </message>
    <message>
        <source>Hebdomadaire</source>
        <translation>Weekly</translation>
    </message>
    <message>
        <source>Mensuel</source>
        <translation>Monthly</translation>
    </message>
    <message>
        <source>Valeur personnalisée</source>
        <translation>Custom value</translation>
    </message>
    <message>
        <source>MLS</source>
        <translation>MLS</translation>
    </message>
    <message>
        <source>Sinus</source>
        <translation>Sine</translation>
    </message>
    <message>
        <source>L&apos;étalonnage programmé du VR7 a changé : la page garde vos valeurs, « Appliquer » les envoie.</source>
        <translation>The VR7&apos;s calibration schedule has changed: the page keeps your values, “Apply” sends them.</translation>
    </message>
    <message>
        <source>Étalonnage programmé non appliqué</source>
        <translation>Scheduled calibration not applied</translation>
    </message>
</context>
<context>
    <name>VR7ClockDifferenceNotice</name>
    <message>
        <source>le VR7 est en avance de %1</source>
        <translation>the VR7 is %1 ahead</translation>
    </message>
    <message>
        <source>le VR7 est en retard de %1</source>
        <translation>the VR7 is %1 behind</translation>
    </message>
    <message>
        <source>L&apos;horloge du VR7 n&apos;est pas à l&apos;heure de l&apos;ordinateur : il est %1 UTC à l&apos;heure du VR7 et %2 UTC à l&apos;heure de l&apos;ordinateur (%3) ; les fenêtres de temps, les téléchargements et les dates des données suivent l&apos;heure du VR7</source>
        <translation>The VR7 clock does not show the computer&apos;s time: it is %1 UTC in VR7 time and %2 UTC in computer time (%3); time windows, downloads and data dates follow the VR7 time</translation>
    </message>
</context>
<context>
    <name>VR7ClockStepWatch</name>
    <message>
        <source>les temps du %1 au %2 UTC reviennent une seconde fois</source>
        <translation>the times from %1 to %2 UTC come a second time</translation>
    </message>
    <message>
        <source>rien n&apos;est daté du %1 au %2 UTC</source>
        <translation>nothing is dated from %1 to %2 UTC</translation>
    </message>
    <message>
        <source>L&apos;horloge du VR7 a sauté de %1 (voie %2) : les données suivantes sont datées à sa nouvelle heure, %3 à l&apos;heure du VR7</source>
        <translation>The VR7 clock jumped %1 (channel %2): the following data are dated by its new time, %3 in VR7 time</translation>
    </message>
    <message>
        <source>les temps du %1 au %2 UTC, qui n&apos;étaient pas venus, arrivent maintenant</source>
        <translation>the times from %1 to %2 UTC, which had not come, arrive now</translation>
    </message>
    <message>
        <source>les temps du %1 au %2 UTC, déjà venus, sont sautés</source>
        <translation>the times from %1 to %2 UTC, which came already, are skipped</translation>
    </message>
</context>
<context>
    <name>VR7Configuration</name>
    <message>
        <source>TCP/IP, %1:%2</source>
        <translation>TCP/IP, %1:%2</translation>
    </message>
    <message>
        <source>USB, %1</source>
        <translation>USB, %1</translation>
    </message>
    <message>
        <source>RS232, %1, %2 bauds</source>
        <translation>RS232, %1, %2 baud</translation>
    </message>
</context>
<context>
    <name>VR7ConfigurationWidget</name>
    <message>
        <source>Configuration de la connexion du VR7</source>
        <translation>VR7 connection settings</translation>
    </message>
    <message>
        <source>Paramètres de connexion</source>
        <translation>Connection parameters</translation>
    </message>
    <message>
        <source>Protocole</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>Numéro de port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Vitesse (bds)</source>
        <translation>Speed (baud)</translation>
    </message>
    <message>
        <source>Adresse IP</source>
        <translation>IP address</translation>
    </message>
    <message>
        <source>Port TCP</source>
        <translation>TCP port</translation>
    </message>
    <message>
        <source>Timeout (ms)</source>
        <translation>Time-out (ms)</translation>
    </message>
    <message>
        <source>Démarrer non connecté</source>
        <translation>Start disconnected</translation>
    </message>
</context>
<context>
    <name>VR7ConfigureSequence</name>
    <message>
        <source>Erreur lors de l&apos;execution de la séquence de modification de la configuration du VR7</source>
        <translation>Error while running the VR7 configuration change sequence</translation>
    </message>
    <message>
        <source>la configuration n&apos;a pas été appliquée au VR7</source>
        <translation>the configuration was not applied to the VR7</translation>
    </message>
    <message>
        <source>Échec de l&apos;envoi de la commande SCONF</source>
        <translation>Failed to send the SCONF command</translation>
    </message>
    <message>
        <source>Échec de l&apos;envoi de la commande WCONF</source>
        <translation>Failed to send the WCONF command</translation>
    </message>
    <message>
        <source>Échec du changement du numéro de série</source>
        <translation>Failed to change the serial number</translation>
    </message>
</context>
<context>
    <name>VR7ConnectSequence</name>
    <message>
        <source>Le firmware usine semble installé, veuillez mettre à jour le firmware.</source>
        <translation>The factory firmware seems to be installed: please update the firmware.</translation>
    </message>
    <message>
        <source>Version du firmware : %1</source>
        <translation>Firmware version: %1</translation>
    </message>
    <message>
        <source>GPS non synchronisé : VR7d en phase d&apos;initialisation ou mauvaise réception du signal.</source>
        <translation>GPS not synchronized: the VR7d is initialising or the signal reception is poor.</translation>
    </message>
    <message>
        <source>Une erreur est survenue lors de l&apos;initialisation de la connexion...</source>
        <translation>An error occurred while initialising the connection...</translation>
    </message>
    <message>
        <source>La transaction SEEDLink semble toujours en cours..., réenvoi de la commande pour quitter la transaction SEEDLink courante</source>
        <translation>The SEEDLink transaction still seems open...: sending the command to leave the current SEEDLink transaction again</translation>
    </message>
    <message>
        <source>initialisation de la connexion interrompue</source>
        <translation>connection set-up interrupted</translation>
    </message>
    <message>
        <source>Une configuration attend le redémarrage du VR7 pour être mise en service : ses voies gardent jusque-là leurs codes, leur cadence, leur unité et leur gain d&apos;avant.</source>
        <translation>A configuration waits for the VR7&apos;s restart to come into service: until then its channels keep their former codes, rate, unit and gain.</translation>
    </message>
    <message>
        <source>Le VR7 %1 a refusé l&apos;arrêt de l&apos;étalonnage %2 : il exécute peut-être encore son excitation ; l&apos;arrêt lui sera envoyé de nouveau à la prochaine connexion.</source>
        <translation>VR7 %1 refused the stop of the calibration %2: it may still be running its excitation; the stop will be sent again at the next connection.</translation>
    </message>
    <message>
        <source>Le VR7 %1 n&apos;a pas répondu à l&apos;arrêt de l&apos;étalonnage %2 : il exécute peut-être encore son excitation ; l&apos;arrêt lui sera envoyé de nouveau à la prochaine connexion.</source>
        <translation>VR7 %1 did not answer the stop of the calibration %2: it may still be running its excitation; the stop will be sent again at the next connection.</translation>
    </message>
    <message>
        <source>L&apos;étalonnage %2 est arrêté sur le VR7 %1 : il n&apos;exécute plus son excitation.</source>
        <translation>The calibration %2 is stopped on VR7 %1: it no longer runs its excitation.</translation>
    </message>
    <message>
        <source>L&apos;étalonnage %2 est terminé de lui-même sur le VR7 %1 : sa durée est écoulée à l&apos;horloge du VR7, qui n&apos;exécute plus son excitation.</source>
        <translation>The calibration %2 ended by itself on VR7 %1: its length has elapsed on the VR7&apos;s clock, and it no longer runs its excitation.</translation>
    </message>
    <message>
        <source>Échec de l&apos;envoi de la commande BYE</source>
        <translation>Failed to send the BYE command</translation>
    </message>
    <message>
        <source>Échec de l&apos;envoi de la commande %1</source>
        <translation>Failed to send the command %1</translation>
    </message>
    <message>
        <source>La liaison avec le VR7 %1 a pris fin avant sa réponse à l&apos;arrêt de l&apos;étalonnage %2 : il exécute peut-être encore son excitation ; l&apos;arrêt lui sera envoyé de nouveau à la prochaine connexion.</source>
        <translation>The link with VR7 %1 ended before it answered the stop of the calibration %2: it may still be running its excitation; the stop will be sent to it again at the next connection.</translation>
    </message>
    <message>
        <source>Le VR7 a refusé de donner son numéro de série</source>
        <translation>The VR7 refused to give its serial number</translation>
    </message>
    <message>
        <source>Le VR7 n&apos;a pas donné son numéro de série</source>
        <translation>The VR7 did not give its serial number</translation>
    </message>
    <message>
        <source>La liaison a pris fin avant que le VR7 donne son numéro de série</source>
        <translation>The link ended before the VR7 gave its serial number</translation>
    </message>
    <message>
        <source>%1 : l&apos;arrêt d&apos;étalonnage dû au VR7 %2 n&apos;a pas été envoyé ; il le sera à la prochaine connexion.</source>
        <translation>%1: the calibration stop owed to VR7 %2 was not sent; it will be at the next connection.</translation>
    </message>
</context>
<context>
    <name>VR7DataSource</name>
    <message>
        <source>Impossible d&apos;installer la séquence, une séquence est déjà active</source>
        <translation>Cannot install the sequence: a sequence is already active</translation>
    </message>
    <message>
        <source>Dump Mode : acquisition en temps réel impossible</source>
        <translation>Dump mode: real-time acquisition impossible</translation>
    </message>
    <message>
        <source>Réinitialisation du VR7 : débrancher et rebrancher la prise USB avant de reconnecter le pilote.</source>
        <translation>VR7 reset: unplug and plug the USB cable back in before connecting the driver again.</translation>
    </message>
    <message>
        <source>Réinitialisation du VR7.</source>
        <translation>VR7 reset.</translation>
    </message>
    <message>
        <source>Une acquisition est déjà en cours</source>
        <translation>An acquisition is already running</translation>
    </message>
    <message>
        <source>Impossible de lancer l&apos;opération d&apos;étalonnage, la source de données n&apos;est pas connectée.</source>
        <translation>Cannot start the calibration operation: the data source is not connected.</translation>
    </message>
    <message>
        <source>Impossible de lancer l&apos;opération d&apos;étalonnage, une opération d&apos;étalonnage est déjà en cours.</source>
        <translation>Cannot start the calibration operation: a calibration operation is already running.</translation>
    </message>
    <message>
        <source>Impossible de lancer l&apos;opération d&apos;étalonnage, type d&apos;étalonnage inconnu : %1.</source>
        <translation>Cannot start the calibration operation: unknown calibration type: %1.</translation>
    </message>
    <message>
        <source>Source de données déconnectée : impossible de changer l&apos;état de la LED</source>
        <translation>Data source disconnected: cannot change the LED state</translation>
    </message>
    <message>
        <source>Impossible de récupérer les paramètres de calibration périodique, le VR7 n&apos;est pas connecté</source>
        <translation>Cannot read the periodic calibration parameters: the VR7 is not connected</translation>
    </message>
    <message>
        <source>Impossible de mettre à jour les paramètres de calibration périodique, le VR7 n&apos;est pas connecté</source>
        <translation>Cannot update the periodic calibration parameters: the VR7 is not connected</translation>
    </message>
    <message>
        <source>Impossible de redémarrer le VR7 pendant un téléchargement ou une mise à jour du logiciel interne</source>
        <translation>Cannot restart the VR7 during a download or a firmware update</translation>
    </message>
    <message>
        <source>Impossible de redémarrer le VR7, le VR7 n&apos;est pas connecté</source>
        <translation>Cannot restart the VR7: the VR7 is not connected</translation>
    </message>
    <message>
        <source>Erreur lors de l&apos;envoi de la commande pour redémarrer le VR7</source>
        <translation>Error sending the command that restarts the VR7</translation>
    </message>
    <message>
        <source>Impossible de redémarrer la carte PPS pendant un téléchargement ou une mise à jour du logiciel interne</source>
        <translation>Cannot restart the PPS board during a download or a firmware update</translation>
    </message>
    <message>
        <source>Impossible de redémarrer la carte PPS, le VR7 n&apos;est pas connecté</source>
        <translation>Cannot restart the PPS board: the VR7 is not connected</translation>
    </message>
    <message>
        <source>Erreur lors de l&apos;envoi de la commande pour redémarrer la carte PPS</source>
        <translation>Error sending the command that restarts the PPS board</translation>
    </message>
    <message>
        <source>Impossible de redémarrer la carte K4R pendant un téléchargement ou une mise à jour du logiciel interne</source>
        <translation>Cannot restart the K4R board during a download or a firmware update</translation>
    </message>
    <message>
        <source>Impossible de redémarrer la carte K4R, le VR7 n&apos;est pas connecté</source>
        <translation>Cannot restart the K4R board: the VR7 is not connected</translation>
    </message>
    <message>
        <source>Erreur lors de l&apos;envoi de la commande pour redémarrer la carte K4R</source>
        <translation>Error sending the command that restarts the K4R board</translation>
    </message>
    <message>
        <source>Impossible d&apos;effacer la mémoire du VR7 pendant un téléchargement ou une mise à jour du logiciel interne</source>
        <translation>Cannot erase the VR7 memory during a download or a firmware update</translation>
    </message>
    <message>
        <source>Impossible d&apos;effacer la mémoire du VR7, le VR7 n&apos;est pas connecté</source>
        <translation>Cannot erase the VR7 memory: the VR7 is not connected</translation>
    </message>
    <message>
        <source>Impossible de télécharger les données : le VR7 n&apos;est pas connecté ou une acquisition est en cours</source>
        <translation>Cannot download the data: the VR7 is not connected or an acquisition is running</translation>
    </message>
    <message>
        <source>Impossible de mettre à jour le firmware : le VR7 n&apos;est pas connecté ou une acquisition est en cours</source>
        <translation>Cannot update the firmware: the VR7 is not connected or an acquisition is running</translation>
    </message>
    <message>
        <source>Firmware usine</source>
        <translation>Factory firmware</translation>
    </message>
    <message>
        <source>Commande de calibration envoyée avec succès</source>
        <translation>Calibration command sent</translation>
    </message>
    <message>
        <source>Opération de calibration terminée !</source>
        <translation>Calibration operation finished!</translation>
    </message>
    <message>
        <source>Connexion au VR7 impossible : %1</source>
        <translation>Cannot connect to the VR7: %1</translation>
    </message>
    <message>
        <source>Acquisition refusée : la fenêtre de temps demandée est vide, sa durée doit atteindre une seconde</source>
        <translation>Acquisition refused: the requested time window is empty, it must last at least one second</translation>
    </message>
    <message>
        <source>Impossible de télécharger les données : la fenêtre de temps demandée est vide, sa durée doit atteindre une seconde</source>
        <translation>Cannot download the data: the requested time window is empty, it must last at least one second</translation>
    </message>
    <message>
        <source>Le VR7 a répondu après le délai d&apos;attente : le changement d&apos;état de la LED a finalement été pris en compte.</source>
        <translation>The VR7 answered after the time-out: the LED change was taken into account after all.</translation>
    </message>
    <message>
        <source>l&apos;état de la LED n&apos;a pas été changé</source>
        <translation>the LED state was not changed</translation>
    </message>
    <message>
        <source>la position de l&apos;aimant n&apos;a pas été lue</source>
        <translation>the magnet position was not read</translation>
    </message>
    <message>
        <source>la calibration périodique n&apos;a pas été mise à jour</source>
        <translation>the periodic calibration was not updated</translation>
    </message>
    <message>
        <source>Impossible de télécharger les données : aucune voie choisie, cochez les voies à télécharger</source>
        <translation>Cannot download the data: no channel chosen, tick the channels to download</translation>
    </message>
    <message>
        <source>Le VR7 a répondu après le délai d&apos;attente : la calibration périodique demandée a finalement été prise en compte.</source>
        <translation>The VR7 answered after the time-out: the requested periodic calibration was taken into account after all.</translation>
    </message>
    <message>
        <source>Le VR7 a répondu après le délai d&apos;attente : la configuration demandée a finalement été prise, sans être enregistrée ni suivie du redémarrage qui la met en service ; ses voies gardent leurs codes d&apos;avant jusque-là. Appliquez-la de nouveau pour l&apos;enregistrer.</source>
        <translation>The VR7 answered after the time-out: the requested configuration was taken after all, but neither saved nor followed by the restart that puts it in use; until then its channels keep their former codes. Apply it again to save it.</translation>
    </message>
    <message>
        <source> (heure du VR7 : %1 UTC ; heure de l&apos;ordinateur : %2 UTC)</source>
        <translation> (VR7 time: %1 UTC; computer time: %2 UTC)</translation>
    </message>
    <message>
        <source>échec de l&apos;envoi de la commande QPPS</source>
        <translation>the QPPS command could not be sent</translation>
    </message>
    <message>
        <source>commande QPPS envoyée, réponse du VR7 invalide (somme de contrôle)</source>
        <translation>QPPS command sent, invalid answer from the VR7 (checksum)</translation>
    </message>
    <message>
        <source>commande QPPS envoyée, aucune réponse du VR7 en %1 ms</source>
        <translation>QPPS command sent, no answer from the VR7 within %1 ms</translation>
    </message>
    <message>
        <source>commande QPPS envoyée, réponse du VR7 illisible : %1</source>
        <translation>QPPS command sent, unreadable answer from the VR7: %1</translation>
    </message>
    <message>
        <source>Le VR7 n&apos;a pas répondu à la commande SeedLink %1 qui ouvre le flux de données de l&apos;étalonnage : l&apos;étalonnage n&apos;a pas commencé.</source>
        <translation>The VR7 did not answer the SeedLink command %1 that opens the calibration&apos;s data stream: the calibration did not start.</translation>
    </message>
    <message>
        <source>Impossible de télécharger les données : la fenêtre de temps demandée commence le %1 UTC, après l&apos;heure du VR7 ; le VR7 n&apos;en a encore rien enregistré</source>
        <translation>Cannot download the data: the requested time window begins on %1 UTC, after the VR7&apos;s time; the VR7 has recorded nothing of it yet</translation>
    </message>
    <message>
        <source>La fenêtre de temps se termine %1, après l&apos;heure du VR7 : le VR7 enverra ses derniers enregistrements à mesure qu&apos;il les enregistrera, le téléchargement dure jusque-là</source>
        <translation>The time window ends %1, after the VR7&apos;s time: the VR7 will send its last records as it records them, the download lasts until then</translation>
    </message>
    <message>
        <source>États de santé indisponibles : le VR7 n&apos;a pas de logiciel interne</source>
        <translation>Health states unavailable: the VR7 has no firmware</translation>
    </message>
    <message>
        <source>Échec de l&apos;envoi de la commande pour changer l&apos;état de la LED.</source>
        <translation>Failed to send the command that changes the LED state.</translation>
    </message>
    <message>
        <source>Échec de l&apos;envoi de la commande de mise à jour de la position de l&apos;aimant.</source>
        <translation>Failed to send the magnet position update command.</translation>
    </message>
    <message>
        <source>Échec de l&apos;envoi de la commande pour récupérer les paramètres de calibration périodique.</source>
        <translation>Failed to send the command that reads the periodic calibration parameters.</translation>
    </message>
    <message>
        <source>Échec de la mise à jour de la calibration périodique.</source>
        <translation>Failed to update the periodic calibration.</translation>
    </message>
    <message>
        <source>Échec de l&apos;envoi de la commande pour effacer les données du VR7.</source>
        <translation>Failed to send the command that erases the VR7 data.</translation>
    </message>
    <message>
        <source>Échec de l&apos;envoi de la commande pour effacer la mémoire du VR7.</source>
        <translation>Failed to send the command that erases the VR7 memory.</translation>
    </message>
    <message>
        <source>Étalonnage non lancé</source>
        <translation>Calibration not started</translation>
    </message>
    <message>
        <source>Acquisition différée non lancée</source>
        <translation>Deferred acquisition not started</translation>
    </message>
    <message>
        <source>Téléchargement non lancé</source>
        <translation>Download not started</translation>
    </message>
    <message>
        <source>commande QPPS envoyée, le VR7 a répondu par une erreur</source>
        <translation>QPPS command sent, the VR7 answered with an error</translation>
    </message>
    <message>
        <source>Téléchargement non lancé : la liaison avec le VR7 a été perdue avant la réponse au sujet du fichier de sortie</source>
        <translation>Download not started: the link with the VR7 was lost before the answer about the output file</translation>
    </message>
    <message>
        <source>le téléchargement n&apos;a pas été lancé</source>
        <translation>the download was not started</translation>
    </message>
</context>
<context>
    <name>VR7DeviceClock</name>
    <message>
        <source>le %1 UTC</source>
        <translation>on %1 UTC</translation>
    </message>
    <message>
        <source>le %1 UTC à l&apos;heure du VR7</source>
        <translation>on %1 UTC by the VR7&apos;s clock</translation>
    </message>
    <message>
        <source>le %1 UTC à l&apos;heure du VR7 (le %2 UTC à l&apos;heure de l&apos;ordinateur)</source>
        <translation>on %1 UTC by the VR7&apos;s clock (%2 UTC by the computer&apos;s clock)</translation>
    </message>
</context>
<context>
    <name>VR7DeviceManager</name>
    <message>
        <source>Impossible d&apos;ouvrir la connexion : aucune configuration de connexion</source>
        <translation>Cannot open the connection: no connection configuration</translation>
    </message>
    <message>
        <source>Fermeture de la connexion</source>
        <translation>Closing the connection</translation>
    </message>
    <message>
        <source>Impossible d&apos;arrêter la connexion : connexion non initialisée !</source>
        <translation>Cannot stop the connection: connection not initialised!</translation>
    </message>
    <message>
        <source>Impossible d&apos;envoyer une commande vide</source>
        <translation>Cannot send an empty command</translation>
    </message>
    <message>
        <source>Impossible d&apos;envoyer la commande %1 : connexion non initialisée !</source>
        <translation>Cannot send the command %1: connection not initialised!</translation>
    </message>
    <message>
        <source>Impossible d&apos;envoyer la commande %1 : device déconnecté !</source>
        <translation>Cannot send the command %1: device disconnected!</translation>
    </message>
    <message>
        <source>Tentative de réenvoi de la commande, %1 essais restant</source>
        <translation>Sending the command again, %1 attempts left</translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire l&apos;octet : connexion non initialisée !</source>
        <translation>Cannot write the byte: connection not initialised!</translation>
    </message>
    <message>
        <source>Commande %1 non envoyée : le VR7 n&apos;a pas de logiciel interne, seul son moniteur de démarrage répond</source>
        <translation>Command %1 not sent: the VR7 has no firmware, only its boot monitor answers</translation>
    </message>
    <message>
        <source>Liaison avec le VR7 perdue : %1</source>
        <translation>Link with the VR7 lost: %1</translation>
    </message>
    <message>
        <source>Échec de l&apos;envoi de la commande</source>
        <translation>Failed to send the command</translation>
    </message>
    <message>
        <source>Échec de l&apos;écriture de l&apos;octet</source>
        <translation>Failed to write the byte</translation>
    </message>
</context>
<context>
    <name>VR7DeviceTimeQuestion</name>
    <message>
        <source>%1 : le VR7 n&apos;a pas donné son heure (%2)</source>
        <translation>%1: the VR7 did not give its time (%2)</translation>
    </message>
    <message>
        <source>Le VR7 n&apos;a pas donné son heure (%1) : le début proposé suit l&apos;heure de l&apos;ordinateur</source>
        <translation>The VR7 did not give its time (%1): the proposed start follows the computer&apos;s time</translation>
    </message>
</context>
<context>
    <name>VR7DownloadDataSequence</name>
    <message>
        <source>Envoi de la commande de téléchargement de la plage de temps</source>
        <translation>Sending the time range download command</translation>
    </message>
    <message>
        <source>Téléchargement des données en cours</source>
        <translation>Downloading the data</translation>
    </message>
    <message>
        <source>Erreur détectée lors du téléchargement des données</source>
        <translation>Error detected while downloading the data</translation>
    </message>
    <message>
        <source>Téléchargement des données demandé pour les canaux %1 sur la plage de temps  [%2 - %3]</source>
        <translation>Data download requested for the channels %1 over the time range  [%2 - %3]</translation>
    </message>
    <message>
        <source>Fin du téléchargement des données</source>
        <translation>Data download finished</translation>
    </message>
    <message>
        <source>%1 : %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 enregistrements écrits dans %2 (%3)</source>
        <translation>%1 records written to %2 (%3)</translation>
    </message>
    <message>
        <source>aucune donnée dans la fenêtre [%1 - %2], %3 n&apos;a pas été écrit</source>
        <translation>no data in the window [%1 - %2], %3 was not written</translation>
    </message>
    <message>
        <source>aucun enregistrement reçu, %1 n&apos;a pas été écrit</source>
        <translation>no record received, %1 was not written</translation>
    </message>
    <message>
        <source>%1 enregistrements endommagés ignorés : le VR7 les conserve, téléchargez de nouveau la plage</source>
        <translation>%1 damaged records left out: the VR7 still holds them, download the range again</translation>
    </message>
    <message>
        <source>téléchargez de nouveau la plage pour la compléter</source>
        <translation>download the range again to complete it</translation>
    </message>
    <message>
        <source>Téléchargement terminé</source>
        <translation>Download finished</translation>
    </message>
    <message>
        <source>Impossible d&apos;ouvrir le fichier de sortie %1 pour écrire les données miniSEED : %2 ; rien n&apos;a été demandé au VR7</source>
        <translation>Cannot open the output file %1 to write the miniSEED data: %2; nothing was asked of the VR7</translation>
    </message>
    <message>
        <source>%1 : %2 du %3 au %4</source>
        <translation>%1: %2 from %3 to %4</translation>
    </message>
    <message>
        <source>Téléchargement interrompu</source>
        <translation>Download interrupted</translation>
    </message>
    <message>
        <source>%1 : impossible d&apos;écrire le fichier de sortie %2 : %3 ; il n&apos;a pas été modifié, les données restent dans le VR7</source>
        <translation>%1: cannot write the output file %2: %3; it was not modified, the data remain in the VR7</translation>
    </message>
    <message>
        <source>Connexion fermée à la demande : téléchargement annulé</source>
        <translation>Connection closed on request: download cancelled</translation>
    </message>
    <message>
        <source>Téléchargement arrêté à la demande</source>
        <translation>Download stopped on request</translation>
    </message>
    <message>
        <source>%1 enregistrements écrits dans le fichier partiel %2 (%3)</source>
        <translation>%1 records written to the partial file %2 (%3)</translation>
    </message>
    <message>
        <source>les données restent dans le VR7 : téléchargez de nouveau la plage</source>
        <translation>the data remain in the VR7: download the window again</translation>
    </message>
    <message>
        <source>du %1 au %2</source>
        <translation>from %1 to %2</translation>
    </message>
    <message>
        <source>dont %1 répètent les temps %2, l&apos;horloge du VR7 ayant reculé</source>
        <translation>of which %1 repeat the times %2, the VR7 clock having gone back</translation>
    </message>
    <message>
        <source>aucune donnée %1</source>
        <translation>no data %1</translation>
    </message>
    <message>
        <source>Téléchargement incomplet</source>
        <translation>Download incomplete</translation>
    </message>
    <message>
        <source>le VR7 a clos la fenêtre de temps sans ses données %1 ; son horloge a pu sauter en avant au-delà de la fin de la fenêtre</source>
        <translation>the VR7 closed the time window without its data %1; its clock may have jumped ahead past the end of the window</translation>
    </message>
    <message>
        <source>Téléchargement interrompu, liaison avec le VR7 perdue (%1)</source>
        <translation>Download interrupted, link with the VR7 lost (%1)</translation>
    </message>
    <message>
        <source>la mémoire du VR7 ne tient pas le début de la fenêtre de temps : aucune donnée %1</source>
        <translation>the VR7 memory does not hold the start of the time window: no data %1</translation>
    </message>
    <message>
        <source>%1 n&apos;a pas été remplacé</source>
        <translation>%1 was not replaced</translation>
    </message>
    <message>
        <source>la mémoire du VR7 ne tient pas la fin de la fenêtre de temps : aucune donnée %1</source>
        <translation>the VR7 memory does not hold the end of the time window: no data %1</translation>
    </message>
    <message>
        <source>Téléchargement non lancé : le VR7 n&apos;a pas répondu à la commande SeedLink %1</source>
        <translation>Download not started: the VR7 did not answer the SeedLink command %1</translation>
    </message>
</context>
<context>
    <name>VR7DownloadFile</name>
    <message>
        <source>%1 (partiel)%2</source>
        <translation>%1 (partial)%2</translation>
    </message>
    <message>
        <source>%1 (partiel %2)%3</source>
        <translation>%1 (partial %2)%3</translation>
    </message>
</context>
<context>
    <name>VR7FirmwareImage</name>
    <message>
        <source>il ne peut pas être lu (%1)</source>
        <translation>it cannot be read (%1)</translation>
    </message>
    <message>
        <source>Fichier firmware %1 refusé : %2</source>
        <translation>Firmware file %1 refused: %2</translation>
    </message>
    <message numerus="yes">
        <source>%1 octets, trop petit pour un firmware du VR7 (%2 octets au moins)</source>
        <translation>
            <numerusform>%1 byte, too small for a VR7 firmware (at least %2 bytes)</numerusform>
            <numerusform>%1 bytes, too small for a VR7 firmware (at least %2 bytes)</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 octets, trop volumineux pour un firmware du VR7 (%2 octets au plus)</source>
        <translation>%1 bytes, too large for a VR7 firmware (at most %2 bytes)</translation>
    </message>
    <message>
        <source>ce n&apos;est pas un firmware du VR7 : il ne commence pas par les vecteurs d&apos;exception du microcontrôleur</source>
        <translation>it is not a VR7 firmware: it does not begin with the microcontroller&apos;s exception vectors</translation>
    </message>
</context>
<context>
    <name>VR7FirmwareWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Mise à jour</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Installer</source>
        <translation>Install</translation>
    </message>
    <message>
        <source>Mise à jour du logiciel interne</source>
        <translation>Firmware update</translation>
    </message>
    <message>
        <source>Erreur lors du téléchargement du logiciel interne</source>
        <translation>Error while uploading the firmware</translation>
    </message>
    <message>
        <source>Fichier refusé : %1</source>
        <translation>File refused: %1</translation>
    </message>
    <message>
        <source>Mise à jour du logiciel interne interrompue : connexion fermée à la demande</source>
        <translation>Firmware update interrupted: connection closed on request</translation>
    </message>
    <message>
        <source>Êtes-vous sûr de vouloir mettre à jour le logiciel interne du VR7 avec ce fichier (%1 octets) ?
%2</source>
        <translation>Are you sure you want to update the VR7 firmware with this file (%1 bytes)?
%2</translation>
    </message>
</context>
<context>
    <name>VR7FrameManager</name>
    <message>
        <source>VR7 &lt;&lt; %1 </source>
        <translation>VR7 &lt;&lt; %1 </translation>
    </message>
    <message>
        <source>Trame non valide : %1</source>
        <translation>Invalid frame: %1</translation>
    </message>
    <message>
        <source>Somme de contrôle invalide, trame ignorée : %1</source>
        <translation>Invalid checksum, frame ignored: %1</translation>
    </message>
    <message>
        <source>La trame $PVR7CONF n&apos;est pas valide : %1</source>
        <translation>The $PVR7CONF frame is not valid: %1</translation>
    </message>
    <message>
        <source>La trame $PVR7STAT n&apos;est pas valide : %1</source>
        <translation>The $PVR7STAT frame is not valid: %1</translation>
    </message>
    <message>
        <source>La trame $PVR7FLASH n&apos;est pas valide : %1</source>
        <translation>The $PVR7FLASH frame is not valid: %1</translation>
    </message>
    <message>
        <source>La trame $PVR7PPS n&apos;est pas valide : %1</source>
        <translation>The $PVR7PPS frame is not valid: %1</translation>
    </message>
    <message>
        <source>La trame $PVR7PERCAL n&apos;est pas valide : %1</source>
        <translation>The $PVR7PERCAL frame is not valid: %1</translation>
    </message>
    <message>
        <source>La trame $PVR7ID n&apos;est pas valide : %1</source>
        <translation>The $PVR7ID frame is not valid: %1</translation>
    </message>
    <message>
        <source>La trame $PVR7ADCENV n&apos;est pas valide : %1</source>
        <translation>The $PVR7ADCENV frame is not valid: %1</translation>
    </message>
    <message>
        <source>Erreur : %1 </source>
        <translation>Error: %1 </translation>
    </message>
    <message>
        <source>La trame $PVR7FWCKSUM n&apos;est pas valide : %1</source>
        <translation>The $PVR7FWCKSUM frame is not valid: %1</translation>
    </message>
    <message>
        <source>Trame non traitée : %1</source>
        <translation>Frame not handled: %1</translation>
    </message>
    <message>
        <source>Somme de contrôle de la trame SEEDLink non valide !</source>
        <translation>Invalid SEEDLink frame checksum!</translation>
    </message>
    <message>
        <source>Problème de décodage du paquet MSRecord : %1 (%2)</source>
        <translation>Error decoding the MSRecord packet: %1 (%2)</translation>
    </message>
    <message>
        <source>Aucune données dans la trame de log periodique</source>
        <translation>No data in the periodic log frame</translation>
    </message>
    <message>
        <source>La trame devrait retourner le mode dump...</source>
        <translation>The frame should return the dump mode...</translation>
    </message>
    <message>
        <source>Le VR7 fonctionne en mode DUMP</source>
        <translation>The VR7 runs in DUMP mode</translation>
    </message>
    <message>
        <source>Type d&apos;étalonnage inconnu ou non supporté pour l&apos;étalonnage périodique : %1</source>
        <translation>Unknown or unsupported calibration type for the periodic calibration: %1</translation>
    </message>
    <message>
        <source>VR7 &lt;&lt; %1</source>
        <translation>VR7 &lt;&lt; %1</translation>
    </message>
    <message>
        <source>Commande %1 refusée : la valeur « %2 » contient un caractère réservé du protocole</source>
        <translation>Command %1 refused: the value “%2” holds a character reserved by the protocol</translation>
    </message>
    <message>
        <source>Enregistrement miniSEED ignoré : %1 échantillons décodés pour %2 annoncés</source>
        <translation>miniSEED record skipped: %1 samples decoded for %2 announced</translation>
    </message>
    <message>
        <source>Aucune donnée d&apos;échantillon dans ce paquet</source>
        <translation>No sample data in this packet</translation>
    </message>
    <message>
        <source>Format de données inconnu : %1</source>
        <translation>Unknown data format: %1</translation>
    </message>
    <message>
        <source>Sensibilité de la voie %1 incalculable (gain nul ou non numérique) : valeurs brutes en lsb</source>
        <translation>Sensitivity of channel %1 cannot be computed (gain zero or not a number): raw values in lsb</translation>
    </message>
    <message>
        <source>Aucune</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Système</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Prochaine calibration programmée</source>
        <translation>Next scheduled calibration</translation>
    </message>
    <message>
        <source>LED</source>
        <translation>LED</translation>
    </message>
    <message>
        <source>Active</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Débit RS232</source>
        <translation>RS232 rate</translation>
    </message>
    <message>
        <source>%1 bds</source>
        <translation>%1 baud</translation>
    </message>
    <message>
        <source>Uptime</source>
        <translation>Uptime</translation>
    </message>
    <message>
        <source>Numéro de série</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>Version Firmware</source>
        <translation>Firmware version</translation>
    </message>
    <message>
        <source>Contrôle</source>
        <translation>Monitoring</translation>
    </message>
    <message>
        <source>Contact bobine-aimant</source>
        <translation>Coil-magnet contact</translation>
    </message>
    <message>
        <source>Non</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Oui</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Ouverture capot</source>
        <translation>Cover</translation>
    </message>
    <message>
        <source>Fermé</source>
        <translation>Closed</translation>
    </message>
    <message>
        <source>Ouvert</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Tension d&apos;alimentation</source>
        <translation>Supply voltage</translation>
    </message>
    <message>
        <source>%1 V</source>
        <translation>%1 V</translation>
    </message>
    <message>
        <source>Température</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>%1 °C</source>
        <translation>%1 °C</translation>
    </message>
    <message>
        <source>Pression atmosphérique</source>
        <translation>Atmospheric pressure</translation>
    </message>
    <message>
        <source>%1 hPa</source>
        <translation>%1 hPa</translation>
    </message>
    <message>
        <source>Température interne</source>
        <translation>Internal temperature</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Entrée</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Pression</source>
        <translation>Pressure</translation>
    </message>
    <message>
        <source>Dérivée de pression</source>
        <translation>Pressure derivative</translation>
    </message>
    <message>
        <source>Gain ADC</source>
        <translation>ADC gain</translation>
    </message>
    <message>
        <source>Gain électrique</source>
        <translation>Electrical gain</translation>
    </message>
    <message>
        <source>Fréquence d&apos;échantillonage</source>
        <translation>Sampling frequency</translation>
    </message>
    <message>
        <source>%1 Hz</source>
        <translation>%1 Hz</translation>
    </message>
    <message>
        <source>Datation</source>
        <translation>Timing</translation>
    </message>
    <message>
        <source>Delta UTC/GPS</source>
        <translation>UTC/GPS delta</translation>
    </message>
    <message>
        <source>Trimble</source>
        <translation>Trimble</translation>
    </message>
    <message>
        <source>Déphasage</source>
        <translation>Phase offset</translation>
    </message>
    <message>
        <source>Date dernier statut</source>
        <translation>Last status date</translation>
    </message>
    <message>
        <source>Nombre de satellites</source>
        <translation>Number of satellites</translation>
    </message>
    <message>
        <source>Erreur</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>GPS synchronisé</source>
        <translation>GPS synchronized</translation>
    </message>
    <message>
        <source>Mémoire</source>
        <translation>Memory</translation>
    </message>
    <message>
        <source>Compteur de détection d’évènements</source>
        <translation>Event detection counter</translation>
    </message>
    <message>
        <source>Page en cours de lecture</source>
        <translation>Page being read</translation>
    </message>
    <message>
        <source>Nombre d’erreurs de lecture de page</source>
        <translation>Page read errors</translation>
    </message>
    <message>
        <source>Nombre d’erreurs de programmation de page</source>
        <translation>Page programming errors</translation>
    </message>
    <message>
        <source>Nombre d’erreurs d’effacement de bloc</source>
        <translation>Block erase errors</translation>
    </message>
    <message>
        <source>Numéro de page en cours</source>
        <translation>Current page number</translation>
    </message>
    <message>
        <source>Numéro de bloc en cours</source>
        <translation>Current block number</translation>
    </message>
    <message>
        <source>Numéro de séquence SEEDlink</source>
        <translation>SEEDlink sequence number</translation>
    </message>
    <message>
        <source>Contrôle d&apos;intégrité Steim de la trame SEEDLink non valide !</source>
        <translation>Invalid Steim integrity check of the SEEDLink frame!</translation>
    </message>
    <message>
        <source>Paquets SEEDLink perdus : %1, avant le paquet %2</source>
        <translation>SEEDLink packets lost: %1, before packet %2</translation>
    </message>
    <message>
        <source>Inconnu</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>Invalide</source>
        <translation>Invalid</translation>
    </message>
    <message>
        <source>Valide</source>
        <translation>Valid</translation>
    </message>
    <message numerus="yes">
        <source>Tampon de réception saturé : %n octets inexploitables ont été supprimés</source>
        <translation>
            <numerusform>Receive buffer full: %n unusable byte was dropped</numerusform>
            <numerusform>Receive buffer full: %n unusable bytes were dropped</numerusform>
        </translation>
    </message>
    <message>
        <source>Échec du décodage Steim de la trame SEEDLink !</source>
        <translation>Steim decoding of the SEEDLink frame failed!</translation>
    </message>
    <message>
        <source>Échec de l&apos;écriture de la trame miniSEED dans le fichier de sortie : %1</source>
        <translation>Failed to write the miniSEED frame to the output file: %1</translation>
    </message>
</context>
<context>
    <name>VR7InternalConfigurationFile</name>
    <message>
        <source>Le fichier %1 n&apos;est pas un fichier ini valide.</source>
        <translation>The file %1 is not a valid ini file.</translation>
    </message>
    <message>
        <source>Impossible de lire le fichier %1.</source>
        <translation>Cannot read the file %1.</translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire le fichier %1 : %2.</source>
        <translation>Cannot write the file %1: %2.</translation>
    </message>
</context>
<context>
    <name>VR7InternalConfigurationWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Voies</source>
        <translation>Channels</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Voie</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>Fréquence</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>Unité</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Sensibilité</source>
        <translation>Sensitivity</translation>
    </message>
    <message>
        <source>Gain nominal</source>
        <translation>Nominal gain</translation>
    </message>
    <message>
        <source>Identifiants station</source>
        <translation>Station identifiers</translation>
    </message>
    <message>
        <source>Réseau</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>Station</source>
        <translation>Station</translation>
    </message>
    <message>
        <source>Localisation</source>
        <translation>Location</translation>
    </message>
    <message>
        <source>Fonctionnement</source>
        <translation>Operation</translation>
    </message>
    <message>
        <source>LED</source>
        <translation>LED</translation>
    </message>
    <message>
        <source>RS232</source>
        <translation>RS232</translation>
    </message>
    <message>
        <source>Balise</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Numéro de série</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>Lire</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Appliquer</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Charger</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Sauvegarder</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Pression</source>
        <translation>Pressure</translation>
    </message>
    <message>
        <source>Dérivée de pression</source>
        <translation>Pressure derivative</translation>
    </message>
    <message>
        <source>Pression atmosphérique</source>
        <translation>Atmospheric pressure</translation>
    </message>
    <message>
        <source>Température</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>Configuration du VR7</source>
        <translation>VR7 configuration</translation>
    </message>
    <message>
        <source>La configuration n&apos;a pas été appliquée au VR7.</source>
        <translation>The configuration was not applied to the VR7.</translation>
    </message>
    <message>
        <source>Activée</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Désactivée</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Le changement d&apos;état de la LED n&apos;a pas été pris en compte par le VR7.</source>
        <translation>The VR7 did not take the LED state change into account.</translation>
    </message>
    <message>
        <source>Sauvegarder la configuration du VR7</source>
        <translation>Save the VR7 configuration</translation>
    </message>
    <message>
        <source>Fichier ini (*.ini)</source>
        <translation>Ini file (*.ini)</translation>
    </message>
    <message>
        <source>La configuration n&apos;a pas été sauvegardée : %1</source>
        <translation>The configuration was not saved: %1</translation>
    </message>
    <message>
        <source>Charger une configuration du VR7</source>
        <translation>Load a VR7 configuration</translation>
    </message>
    <message>
        <source>La configuration n&apos;a pas été chargée : %1</source>
        <translation>The configuration was not loaded: %1</translation>
    </message>
    <message>
        <source>Valeurs refusées, remplacées par les valeurs par défaut :
%1</source>
        <translation>Values refused, replaced by the default values:
%1</translation>
    </message>
    <message>
        <source>Le VR7 n&apos;a pas répondu dans le délai d&apos;attente : il a peut-être pris la configuration, mais ne l&apos;a pas mise en service (il n&apos;a pas redémarré). Appliquez-la de nouveau pour l&apos;enregistrer et la mettre en service.</source>
        <translation>The VR7 did not answer within the time-out: it may have taken the configuration, but has not put it in service (it did not restart). Apply it again to save it and put it in service.</translation>
    </message>
    <message>
        <source>La configuration du VR7 a changé : la page garde vos valeurs, « Lire » montre celles du VR7.</source>
        <translation>The VR7&apos;s configuration has changed: the page keeps your values, “Read” shows the VR7&apos;s.</translation>
    </message>
    <message>
        <source>Configuration sauvegardée dans %1.</source>
        <translation>Configuration saved to %1.</translation>
    </message>
    <message>
        <source>Sauvegarde de la configuration dans %1 en cours…</source>
        <translation>Saving the configuration to %1…</translation>
    </message>
    <message>
        <source>Chargement de la configuration depuis %1 en cours…</source>
        <translation>Loading the configuration from %1…</translation>
    </message>
    <message>
        <source>Configuration chargée depuis %1.</source>
        <translation>Configuration loaded from %1.</translation>
    </message>
    <message>
        <source>La configuration de %1 n&apos;est pas chargée : la page ne montre plus de VR7.</source>
        <translation>The configuration of %1 is not loaded: the page no longer shows a VR7.</translation>
    </message>
    <message>
        <source>Configuration du VR7 %1 saisie ou chargée sur sa page Configuration, non appliquée</source>
        <translation>VR7 %1 configuration typed or loaded on its Configuration page, not applied</translation>
    </message>
</context>
<context>
    <name>VR7InternalWidget</name>
    <message>
        <source>Gestion VR7D</source>
        <translation>VR7D management</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Logiciel interne</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>Redémarrage</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>Position de l&apos;aimant</source>
        <translation>Magnet position</translation>
    </message>
    <message>
        <source>Gestion
mémoire</source>
        <translation>Memory
management</translation>
    </message>
    <message>
        <source>Étalonnage
programmé</source>
        <translation>Scheduled
calibration</translation>
    </message>
</context>
<context>
    <name>VR7MLSCalibrationConfigurationWidget</name>
    <message>
        <source>Ordre</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>Amplitude</source>
        <translation>Amplitude</translation>
    </message>
    <message>
        <source>Répétition</source>
        <translation>Repetitions</translation>
    </message>
    <message>
        <source> répétitions</source>
        <translation> repetitions</translation>
    </message>
</context>
<context>
    <name>VR7MagnetPositionWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Position de l&apos;aimant</source>
        <translation>Magnet position</translation>
    </message>
    <message>
        <source>Ajustement</source>
        <translation>Adjustment</translation>
    </message>
    <message>
        <source>Aimant en butée</source>
        <translation>Magnet at its stop</translation>
    </message>
    <message>
        <source>Aimant en position normal</source>
        <translation>Magnet in normal position</translation>
    </message>
    <message>
        <source>Ajustement de l&apos;aimant</source>
        <translation>Magnet adjustment</translation>
    </message>
    <message>
        <source>Dévisser l&apos;aimant jusqu&apos;a ce que l&apos;indicateur soit vert, puis cliquez sur OK.</source>
        <translation>Unscrew the magnet until the indicator turns green, then click OK.</translation>
    </message>
    <message>
        <source>Dévisser l&apos;aimant jusqu&apos;a ce que l&apos;indicateur soit rouge, puis cliquez sur OK.</source>
        <translation>Unscrew the magnet until the indicator turns red, then click OK.</translation>
    </message>
    <message>
        <source>Dévisser l&apos;aimant d&apos;un demi-tour, puis cliquez sur OK.</source>
        <translation>Unscrew the magnet half a turn, then click OK.</translation>
    </message>
    <message>
        <source>En attente de l&apos;état de l&apos;aimant...</source>
        <translation>Waiting for the magnet state...</translation>
    </message>
    <message>
        <source>La position de l&apos;aimant n&apos;a pas été reçue...</source>
        <translation>The magnet position was not received...</translation>
    </message>
    <message>
        <source>L&apos;aimant est toujours en butée, la procédure doit être récommencée.</source>
        <translation>The magnet is still at its stop: the procedure must be started again.</translation>
    </message>
    <message>
        <source>La position de l&apos;aimant est correcte.</source>
        <translation>The magnet position is correct.</translation>
    </message>
</context>
<context>
    <name>VR7MemoryWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Effacer les données</source>
        <translation>Erase the data</translation>
    </message>
    <message>
        <source>Ré-initialisation usine</source>
        <translation>Factory reset</translation>
    </message>
    <message>
        <source>Téléchargement des données MiniSeed</source>
        <translation>MiniSEED data download</translation>
    </message>
    <message>
        <source>Date de début</source>
        <translation>Start date</translation>
    </message>
    <message>
        <source>Durée</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source> h</source>
        <translation> h</translation>
    </message>
    <message>
        <source>Chemin de sortie</source>
        <translation>Output path</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Sélection des voies à télécharger</source>
        <translation>Channels to download</translation>
    </message>
    <message>
        <source>Télécharger</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Fichier miniSEED de sortie</source>
        <translation>Output miniSEED file</translation>
    </message>
    <message>
        <source>Fichier miniSEED (*.mseed)</source>
        <translation>miniSEED file (*.mseed)</translation>
    </message>
    <message>
        <source>Effacement des données</source>
        <translation>Erase the data</translation>
    </message>
    <message>
        <source>Voulez-vous effacer les données enregistrées dans la mémoire du VR7 ?</source>
        <translation>Do you want to erase the data stored in the VR7 memory?</translation>
    </message>
    <message>
        <source>Effacement du logiciel interne</source>
        <translation>Erase the firmware</translation>
    </message>
    <message>
        <source>Voulez-vous écraser la mémoire interne du capteur ? Celui-ci ne pourra plus fonctionner après cette opération.</source>
        <translation>Do you want to wipe the sensor&apos;s internal memory? The sensor will no longer work after this operation.</translation>
    </message>
    <message>
        <source>Fichier existant</source>
        <translation>Existing file</translation>
    </message>
    <message>
        <source>Téléchargement non lancé</source>
        <translation>Download not started</translation>
    </message>
    <message>
        <source>Choisissez le fichier miniSEED de sortie.</source>
        <translation>Choose the output miniSEED file.</translation>
    </message>
    <message>
        <source>Le chemin de sortie doit être complet (depuis la racine).</source>
        <translation>The output path must be complete (from the root).</translation>
    </message>
    <message>
        <source>Le chemin de sortie est un dossier : ajoutez-y le nom du fichier.</source>
        <translation>The output path is a folder: add the file&apos;s name to it.</translation>
    </message>
    <message>
        <source>Le dossier du fichier de sortie n&apos;existe pas.</source>
        <translation>The output file&apos;s folder does not exist.</translation>
    </message>
    <message>
        <source>Téléchargement de la mémoire du VR7 dans %1 (en cours)</source>
        <translation>Download of the VR7&apos;s memory into %1 (under way)</translation>
    </message>
    <message>
        <source>Début proposé à l&apos;heure du VR7</source>
        <translation>Start proposed in the VR7&apos;s time</translation>
    </message>
    <message>
        <source>Début proposé à l&apos;heure de l&apos;ordinateur (heure du VR7 inconnue)</source>
        <translation>Start proposed in the computer&apos;s time (VR7 time unknown)</translation>
    </message>
    <message>
        <source>Écrasement</source>
        <translation>Erasure</translation>
    </message>
    <message>
        <source>Après cette opération, vous devrez refaire une programmation usine qui nécessite un utilitaire spécial. Êtes-vous sûr ?</source>
        <translation>After this operation, the sensor must be factory-programmed again, which needs a special utility. Are you sure?</translation>
    </message>
</context>
<context>
    <name>VR7MiniSeedRecord</name>
    <message>
        <source>erreur générique non spécifiée</source>
        <translation>unspecified generic error</translation>
    </message>
    <message>
        <source>données de type non SEED</source>
        <translation>data are not SEED</translation>
    </message>
    <message>
        <source>taille des données non valide</source>
        <translation>invalid data size</translation>
    </message>
    <message>
        <source>taille de la données SEED non valide</source>
        <translation>invalid SEED data size</translation>
    </message>
    <message>
        <source>format d&apos;encodage inconnu</source>
        <translation>unknown encoding format</translation>
    </message>
    <message>
        <source>flag de compression steim non valide</source>
        <translation>invalid Steim compression flag</translation>
    </message>
    <message>
        <source>erreur inconnue</source>
        <translation>unknown error</translation>
    </message>
</context>
<context>
    <name>VR7OperatorEnd</name>
    <message>
        <source>Connexion fermée à la demande : %1</source>
        <translation>Connection closed on request: %1</translation>
    </message>
</context>
<context>
    <name>VR7OwedCalibrationStops</name>
    <message>
        <source>que la fin du programme avait interrompu</source>
        <translation>the program&apos;s end had interrupted</translation>
    </message>
    <message>
        <source>laissé en cours à la fermeture de la liaison</source>
        <translation>left running when the link was closed</translation>
    </message>
    <message>
        <source>laissé en cours après un arrêt refusé</source>
        <translation>left running after a refused stop</translation>
    </message>
    <message>
        <source>laissé en cours après un arrêt sans réponse</source>
        <translation>left running after an unanswered stop</translation>
    </message>
    <message>
        <source>que la perte de la liaison avait interrompu</source>
        <translation>the lost link had interrupted</translation>
    </message>
    <message>
        <source>Le fichier de réglages %1 ne peut pas être écrit : les arrêts d&apos;étalonnage dus aux VR7 n&apos;y sont plus tenus et ne sont gardés que jusqu&apos;à la fin du programme ; un VR7 dont l&apos;étalonnage est interrompu ensuite ne recevra pas son arrêt après un redémarrage du programme.</source>
        <translation>The settings file %1 cannot be written: the calibration stops owed to VR7s are no longer kept in it, only until the program ends; a VR7 whose calibration is cut short from now on will not be sent its stop after the program restarts.</translation>
    </message>
</context>
<context>
    <name>VR7RebootWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Date du dernier redémarrage</source>
        <translation>Last restart date</translation>
    </message>
    <message>
        <source>Temps écoulé depuis le dernier redémarrage</source>
        <translation>Time since the last restart</translation>
    </message>
    <message>
        <source>Réinitialiser le VR7</source>
        <translation>Reset the VR7</translation>
    </message>
    <message>
        <source>Réinitialiser la carte PPS</source>
        <translation>Reset the PPS board</translation>
    </message>
    <message>
        <source>Réinitialiser la carte K4R</source>
        <translation>Reset the K4R board</translation>
    </message>
    <message>
        <source>Redémarrage</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>Êtes-vous sûr de vouloir réinitialiser le VR7 ?</source>
        <translation>Are you sure you want to reset the VR7?</translation>
    </message>
    <message>
        <source>Êtes-vous sûr de vouloir réinitialiser la carte PPS ?</source>
        <translation>Are you sure you want to reset the PPS board?</translation>
    </message>
    <message>
        <source>Êtes-vous sûr de vouloir réinitialiser la carte K4R ?</source>
        <translation>Are you sure you want to reset the K4R board?</translation>
    </message>
</context>
<context>
    <name>VR7RecordTimeLine</name>
    <message>
        <source>%1 s en avant</source>
        <translation>%1 s ahead</translation>
    </message>
    <message>
        <source>%1 s en arrière</source>
        <translation>%1 s back</translation>
    </message>
</context>
<context>
    <name>VR7Sequence</name>
    <message>
        <source>méthode dump state non implémentée pour la séquence courante</source>
        <translation>dump state method not implemented for the current sequence</translation>
    </message>
    <message>
        <source>Ouverture de la transaction SEEDLink</source>
        <translation>Opening the SEEDLink transaction</translation>
    </message>
    <message>
        <source>Sélection des canaux</source>
        <translation>Selecting the channels</translation>
    </message>
    <message>
        <source>Commande %1 envoyée, réponse du VR7 invalide (somme de contrôle)</source>
        <translation>Command %1 sent, invalid answer from the VR7 (checksum)</translation>
    </message>
    <message>
        <source>Commande %1 envoyée, aucune réponse du VR7 en %2 ms</source>
        <translation>Command %1 sent, no answer from the VR7 within %2 ms</translation>
    </message>
    <message>
        <source>Échec de l&apos;ouverture de la transaction SEEDLink</source>
        <translation>Failed to open the SEEDLink transaction</translation>
    </message>
    <message>
        <source>Échec de l&apos;ouverture de la sélection des canaux</source>
        <translation>Failed to open the channel selection</translation>
    </message>
</context>
<context>
    <name>VR7SerialDevice</name>
    <message>
        <source>Numéro de produit non disponible.</source>
        <translation>Product number not available.</translation>
    </message>
    <message>
        <source>Numéro de vendeur non disponible.</source>
        <translation>Vendor number not available.</translation>
    </message>
    <message>
        <source>Le logiciel interne du VR7 ne semble pas installé.</source>
        <translation>The VR7 firmware does not seem to be installed.</translation>
    </message>
    <message>
        <source>Identifiant produit et vendeur inconnu !</source>
        <translation>Unknown product and vendor identifiers!</translation>
    </message>
    <message>
        <source>Impossible d&apos;ouvrir la connexion sur le port série</source>
        <translation>Cannot open the connection on the serial port</translation>
    </message>
    <message>
        <source>Connexion sur le port série réussie</source>
        <translation>Connected on the serial port</translation>
    </message>
    <message>
        <source>Erreur : echec de l&apos;écriture de la commande %1 sur le port série !</source>
        <translation>Error: failed to write the command %1 on the serial port!</translation>
    </message>
    <message>
        <source>Nombre de bits écrit (%1) différents du nombre de bits de la commande a écrire (%2)</source>
        <translation>Number of bytes written (%1) differs from the number of bytes of the command to write (%2)</translation>
    </message>
    <message>
        <source>Erreur : Temps écoulé pour la commande %1 !</source>
        <translation>Error: time-out for the command %1!</translation>
    </message>
    <message>
        <source>%1 &gt;&gt; Commande envoyée : %2 </source>
        <translation>%1 &gt;&gt; Command sent: %2 </translation>
    </message>
    <message>
        <source>Erreur : Temps écoulé pour l&apos;écriture de l&apos;octet !</source>
        <translation>Error: time-out writing the byte!</translation>
    </message>
    <message>
        <source>Erreur sur le port série : %1(%2)</source>
        <translation>Serial port error: %1(%2)</translation>
    </message>
    <message>
        <source>port série %1 introuvable</source>
        <translation>serial port %1 not found</translation>
    </message>
    <message>
        <source>port série %1 occupé par un autre programme ou accès refusé</source>
        <translation>serial port %1 busy with another program, or access denied</translation>
    </message>
    <message>
        <source>port série %1 perdu</source>
        <translation>serial port %1 lost</translation>
    </message>
    <message>
        <source>port série %1 débranché</source>
        <translation>serial port %1 unplugged</translation>
    </message>
</context>
<context>
    <name>VR7SinusCalibrationConfigurationWidget</name>
    <message>
        <source>Fréquence</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>Amplitude</source>
        <translation>Amplitude</translation>
    </message>
    <message>
        <source>Répétition</source>
        <translation>Repetitions</translation>
    </message>
    <message>
        <source> répétitions</source>
        <translation> repetitions</translation>
    </message>
</context>
<context>
    <name>VR7StreamLagWatch</name>
    <message>
        <source>La liaison avec le VR7 est trop lente pour la fréquence d&apos;échantillonnage de %1 Hz : ses enregistrements arrivent de plus en plus tard (voie %2, %3 s de retard sur son horloge) ; choisissez une fréquence plus basse ou une liaison plus rapide</source>
        <translation>The link with the VR7 is too slow for the sampling rate of %1 Hz: its records arrive later and later (channel %2, %3 s behind its clock); choose a lower rate or a faster link</translation>
    </message>
</context>
<context>
    <name>VR7StreamWatchdog</name>
    <message>
        <source>Le VR7 envoie de nouveau des données, après %1 s de silence</source>
        <translation>The VR7 sends data again, after %1 s of silence</translation>
    </message>
    <message>
        <source>Le VR7 n&apos;envoie rien : son horloge n&apos;a pas encore atteint la fenêtre de temps, qui commence %1 ; il enverra ses enregistrements à mesure qu&apos;il les enregistrera</source>
        <translation>The VR7 sends nothing: its clock has not reached the time window yet, which begins %1; it will send its records as it records them</translation>
    </message>
    <message>
        <source>Fin de la fenêtre de temps atteinte : le VR7 la clôt quand les enregistrements de ses voies lentes qui la couvrent sont complets (voies attendues : %1, au plus tard %2)</source>
        <translation>End of the time window reached: the VR7 closes it once the records of its slow channels that cover it are complete (channels awaited: %1, at the latest %2)</translation>
    </message>
    <message>
        <source>L&apos;heure du VR7 est inconnue : s&apos;il n&apos;a pas encore atteint la fenêtre de temps commençant le %1 UTC, il enverra ses enregistrements à mesure qu&apos;il les enregistrera</source>
        <translation>The VR7&apos;s time is unknown: if it has not reached the time window beginning on %1 UTC yet, it will send its records as it records them</translation>
    </message>
    <message>
        <source>Aucune donnée reçue du VR7 depuis le %1 UTC (heure de l&apos;ordinateur) : l&apos;appareil ne répond plus ou la liaison est coupée</source>
        <translation>No data received from the VR7 since %1 UTC (computer&apos;s time): the device no longer answers or the link is cut</translation>
    </message>
    <message>
        <source>La fenêtre de temps commence %1, que l&apos;horloge du VR7 a déjà atteint : il l&apos;envoie de sa mémoire sans attendre l&apos;heure de l&apos;ordinateur</source>
        <translation>The time window begins %1, which the VR7 clock has already reached: it sends it from its memory without waiting for the computer&apos;s time</translation>
    </message>
    <message>
        <source>La fenêtre de temps commence %1, après l&apos;heure du VR7 : le VR7 enverra ses enregistrements à mesure qu&apos;il les enregistrera</source>
        <translation>The time window begins %1, after the VR7&apos;s time: the VR7 will send its records as it records them</translation>
    </message>
</context>
<context>
    <name>VR7TcpDevice</name>
    <message>
        <source>Erreur : echec de l&apos;écriture de la commande %1 sur la connexion TCP/IP !</source>
        <translation>Error: failed to write the command %1 on the TCP/IP connection!</translation>
    </message>
    <message>
        <source>Nombre de bits écrit (%1) différents du nombre de bits de la commande a écrire (%2)</source>
        <translation>Number of bytes written (%1) differs from the number of bytes of the command to write (%2)</translation>
    </message>
    <message>
        <source>Erreur : Temps écoulé pour la commande %1 !</source>
        <translation>Error: time-out for the command %1!</translation>
    </message>
    <message>
        <source>%1:%2 &gt;&gt; Commande envoyée : %3</source>
        <translation>%1:%2 &gt;&gt; Command sent: %3</translation>
    </message>
    <message>
        <source>L&apos;opération d&apos;écriture octet par octet par n&apos;est pas implémentée pour le mode TCP/IP</source>
        <translation>Byte-by-byte writing is not implemented for TCP/IP</translation>
    </message>
    <message>
        <source>connexion refusée par %1</source>
        <translation>connection refused by %1</translation>
    </message>
    <message>
        <source>hôte %1 introuvable</source>
        <translation>host %1 not found</translation>
    </message>
    <message>
        <source>connexion fermée par %1</source>
        <translation>connection closed by %1</translation>
    </message>
    <message>
        <source>réseau inaccessible vers %1</source>
        <translation>network unreachable towards %1</translation>
    </message>
    <message>
        <source>pas de réponse de %1:%2 en %3 ms</source>
        <translation>no answer from %1:%2 within %3 ms</translation>
    </message>
    <message>
        <source>Erreur de connnexion : %1</source>
        <translation>Connection error: %1</translation>
    </message>
</context>
<context>
    <name>VR7UploadFirmwareSequence</name>
    <message>
        <source>Checksum calculé = %1</source>
        <translation>Computed checksum = %1</translation>
    </message>
    <message>
        <source>Lecture du firmware en cours...</source>
        <translation>Reading the firmware...</translation>
    </message>
    <message>
        <source>Arrêt des opérations de numérisation...</source>
        <translation>Stopping the digitizing...</translation>
    </message>
    <message>
        <source>Transfert du firmware vers la zone principale</source>
        <translation>Transferring the firmware to the main area</translation>
    </message>
    <message>
        <source>Erreur détectée lors de l&apos;upload du firmware</source>
        <translation>Error detected during the firmware upload</translation>
    </message>
    <message>
        <source>Transfert du firmware fini</source>
        <translation>Firmware transfer finished</translation>
    </message>
    <message>
        <source>Transfert de la page %1/%2</source>
        <translation>Transferring page %1/%2</translation>
    </message>
    <message>
        <source>Calcul de la somme de contrôle du firmware</source>
        <translation>Computing the firmware checksum</translation>
    </message>
    <message>
        <source>Calcul de la somme du contrôle du firmware</source>
        <translation>Computing the firmware checksum</translation>
    </message>
    <message>
        <source>La somme de contrôle du firmware n&apos;a pas été reçue...</source>
        <translation>The firmware checksum was not received...</translation>
    </message>
    <message>
        <source>Les sommes de de contrôle diffèrents, HALVOREN=%1, VR7=%2</source>
        <translation>The checksums differ, HALVOREN=%1, VR7=%2</translation>
    </message>
    <message>
        <source>le logiciel interne n&apos;a pas été installé</source>
        <translation>the firmware was not installed</translation>
    </message>
    <message>
        <source>Échec de l&apos;upload du bloc %1</source>
        <translation>Failed to upload block %1</translation>
    </message>
    <message>
        <source>Échec de l&apos;arrêt des opérations de numérisation</source>
        <translation>Failed to stop the digitizing</translation>
    </message>
    <message>
        <source>Échec du transfet de la page %1</source>
        <translation>Failed to transfer page %1</translation>
    </message>
    <message>
        <source>Échec du calcul du checksum du firmware</source>
        <translation>Failed to compute the firmware checksum</translation>
    </message>
</context>
<context>
    <name>VR7Utils</name>
    <message>
        <source>%1 an</source>
        <translation>%1 year</translation>
    </message>
    <message>
        <source>%1 ans</source>
        <translation>%1 years</translation>
    </message>
    <message>
        <source>%1 jour</source>
        <translation>%1 day</translation>
    </message>
    <message>
        <source>%1 jours</source>
        <translation>%1 days</translation>
    </message>
    <message>
        <source>%1 heure</source>
        <translation>%1 hour</translation>
    </message>
    <message>
        <source>%1 heures</source>
        <translation>%1 hours</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 sec</source>
        <translation>%1 s</translation>
    </message>
</context>
<context>
    <name>VR7WindowCoverage</name>
    <message>
        <source>du %1 au %2 UTC (voies %3, à l&apos;heure du VR7)</source>
        <translation>from %1 to %2 UTC (channels %3, VR7 time)</translation>
    </message>
</context>
<context>
    <name>ValidationManager</name>
    <message>
        <source>Résumé</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>Signal</source>
        <translation>Signal</translation>
    </message>
    <message>
        <source>DSP</source>
        <translation>PSD</translation>
    </message>
    <message>
        <source>Résultats</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>Type de l&apos;étallonage</source>
        <translation>Calibration type</translation>
    </message>
    <message>
        <source>Paramètre de l&apos;étallonage</source>
        <translation>Calibration parameters</translation>
    </message>
    <message>
        <source>Commentaires</source>
        <translation>Comments</translation>
    </message>
    <message>
        <source>Status de validation</source>
        <translation>Validation status</translation>
    </message>
    <message>
        <source>Impossible d&apos;utiliser les préférences car son pointeur vaut null</source>
        <translation>Cannot use the preferences: their pointer is null</translation>
    </message>
    <message>
        <source>Impossible de créer les validations : le gestionnaire de données ou le contrôleur de visualisation vaut null</source>
        <translation>Cannot create the validations: the data manager or the visualization controller is null</translation>
    </message>
    <message>
        <source>Impossible de sauvegarder une validation null</source>
        <translation>Cannot save a null validation</translation>
    </message>
    <message>
        <source>Impossible de sauvegarder la validation %1 : le gestionnaire de données vaut null</source>
        <translation>Cannot save the validation %1: the data manager is null</translation>
    </message>
    <message>
        <source>Impossible de sauvegarder une validation (%1) qui ne contient pas de donnée</source>
        <translation>Cannot save a validation (%1) that holds no data</translation>
    </message>
    <message>
        <source>%1 (localisation %2)</source>
        <translation>%1 (location %2)</translation>
    </message>
    <message>
        <source>étalonnage %1 commencé le %2 UTC</source>
        <translation>calibration %1 started on %2 UTC</translation>
    </message>
    <message>
        <source>inconnu</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>aucune donnée</source>
        <translation>no data</translation>
    </message>
    <message>
        <source>fichier %1, %2</source>
        <translation>file %1, %2</translation>
    </message>
    <message>
        <source>impossible de remplacer la sauvegarde existante (%1)</source>
        <translation>cannot replace the existing save (%1)</translation>
    </message>
    <message>
        <source>impossible de mettre la sauvegarde en place (%1)</source>
        <translation>cannot put the save in place (%1)</translation>
    </message>
    <message>
        <source>création du dossier %1 impossible : %2</source>
        <translation>cannot create the folder %1: %2</translation>
    </message>
    <message>
        <source>Impossible de générer le document %1 : %2</source>
        <translation>Cannot generate the document %1: %2</translation>
    </message>
    <message>
        <source>Tracé en %1 avec la sensibilité %2 choisies par l&apos;opérateur ; données enregistrées en %3 avec la sensibilité %4 de l&apos;appareil</source>
        <translation>Drawn in %1 with the sensitivity %2 chosen by the operator; data recorded in %3 with the device&apos;s sensitivity %4</translation>
    </message>
    <message>
        <source>Date d&apos;execution : %1/%2/%3</source>
        <translation>Run date: %1/%2/%3</translation>
    </message>
    <message>
        <source>Canal : %1</source>
        <translation>Channel: %1</translation>
    </message>
    <message>
        <source>Station : %1</source>
        <translation>Station: %1</translation>
    </message>
    <message>
        <source> répétitions</source>
        <translation> repetitions</translation>
    </message>
    <message>
        <source>Date de début</source>
        <translation>Start date</translation>
    </message>
    <message>
        <source>Durée</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Fréquence</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>Amplitude</source>
        <translation>Amplitude</translation>
    </message>
    <message>
        <source>Répétitions</source>
        <translation>Repetitions</translation>
    </message>
    <message>
        <source>Numériseur</source>
        <translation>Digitizer</translation>
    </message>
    <message>
        <source>Ordre</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>oui</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>non</source>
        <translation>no</translation>
    </message>
    <message>
        <source>%1 :</source>
        <translation>%1:</translation>
    </message>
    <message>
        <source>%1 : %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Courbe tracée à travers le filtre d&apos;affichage choisi par l&apos;opérateur</source>
        <translation>Curve drawn through the display filter the operator chose</translation>
    </message>
    <message>
        <source>L&apos;étalonnage précédent (%1 - %2 UTC) n&apos;a pas été enregistré : il ne peut plus l&apos;être, l&apos;étalonnage qui vient de se terminer le remplace.</source>
        <translation>The previous calibration (%1 - %2 UTC) was not saved: it can no longer be, the calibration that has just ended replaces it.</translation>
    </message>
    <message>
        <source>Aucune validation dans ce rapport</source>
        <translation>No validation in this report</translation>
    </message>
    <message>
        <source>Impossible de récupérer la description de la validation %1 : le fichier %2 n&apos;existe pas</source>
        <translation>Cannot read the description of the validation %1: the file %2 does not exist</translation>
    </message>
    <message>
        <source>Aucun rapport n&apos;a été écrit : les validations choisies ne sont plus dans le dossier de sauvegarde, supprimées par un autre programme (%1)</source>
        <translation>No report was written: the validations chosen are no longer in the save folder, removed by another program (%1)</translation>
    </message>
    <message numerus="yes">
        <source>%n validation(s) choisie(s) ne sont plus dans le dossier de sauvegarde, supprimées par un autre programme, et manquent au rapport %1 : %2</source>
        <translation>
            <numerusform>%n validation chosen is no longer in the save folder, removed by another program, and is missing from the report %1: %2</numerusform>
            <numerusform>%n validations chosen are no longer in the save folder, removed by another program, and are missing from the report %1: %2</numerusform>
        </translation>
    </message>
    <message>
        <source>Échec de la sauvegarde de la validation %1 : %2</source>
        <translation>Failed to save the validation %1: %2</translation>
    </message>
</context>
<context>
    <name>ValidationSelectionDialog</name>
    <message>
        <source>Sélectionner des validations</source>
        <translation>Select validations</translation>
    </message>
    <message>
        <source>Exporter</source>
        <translation>Export</translation>
    </message>
</context>
<context>
    <name>ValidationSource</name>
    <message>
        <source>Aucun étalonnage n&apos;a été mené à son terme : il n&apos;y a pas de validation à enregistrer.</source>
        <translation>No calibration ran to its end: there is no validation to save.</translation>
    </message>
    <message>
        <source>L&apos;appareil n&apos;a pas annoncé le début et la fin des données de l&apos;étalonnage : il n&apos;y a pas de validation à enregistrer.</source>
        <translation>The device did not announce the start and end of the calibration data: there is no validation to save.</translation>
    </message>
    <message>
        <source>La source de données a changé depuis l&apos;étalonnage : ses données ne sont plus celles de l&apos;appareil étalonné.</source>
        <translation>The data source changed since the calibration: its data are no longer those of the calibrated device.</translation>
    </message>
    <message>
        <source>L&apos;étalonnage ne portait sur aucune voie : il n&apos;y a pas de validation à enregistrer.</source>
        <translation>The calibration covered no channel: there is no validation to save.</translation>
    </message>
    <message>
        <source>Les données de la voie %1 pendant l&apos;étalonnage (%2 - %3 UTC) ne sont plus toutes disponibles, ou pas encore toutes reçues : la validation ne peut pas être enregistrée.</source>
        <translation>The data of channel %1 during the calibration (%2 - %3 UTC) are no longer all available, or not all received yet: the validation cannot be saved.</translation>
    </message>
    <message>
        <source>Il manque les échantillons du %1 au %2 UTC.</source>
        <translation>The samples from %1 to %2 UTC are missing.</translation>
    </message>
    <message>
        <source>Il manque des échantillons en %1 endroits, le premier du %2 au %3 UTC.</source>
        <translation>Samples are missing in %1 places, the first from %2 to %3 UTC.</translation>
    </message>
    <message>
        <source>Les données de la voie %1 pendant l&apos;étalonnage (%2 - %3 UTC) ne sont pas toutes arrivées avant la fermeture de la liaison qui les apportait : elles ne viendront plus, la validation ne peut pas être enregistrée.</source>
        <translation>Not all data of channel %1 during the calibration (%2 - %3 UTC) arrived before the link that brought them was closed: they will not come any more, the validation cannot be saved.</translation>
    </message>
</context>
<context>
    <name>ValidationWidget</name>
    <message>
        <source>Validation</source>
        <translation>Validation</translation>
    </message>
    <message>
        <source>Enregistrement</source>
        <translation>Saving</translation>
    </message>
    <message>
        <source>Commentaires :</source>
        <translation>Comments:</translation>
    </message>
    <message>
        <source>Validé</source>
        <translation>Passed</translation>
    </message>
    <message>
        <source>Générer un rapport</source>
        <translation>Generate a report</translation>
    </message>
    <message>
        <source>Enregistrer</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>La validation n&apos;a pas été enregistrée</source>
        <translation>The validation was not saved</translation>
    </message>
    <message>
        <source>La validation a été modifiée</source>
        <translation>The validation was changed</translation>
    </message>
    <message>
        <source>La validation a été enregistrée</source>
        <translation>The validation was saved</translation>
    </message>
    <message>
        <source>Sauvegarde de la validation</source>
        <translation>Save the validation</translation>
    </message>
    <message>
        <source>Les validations suivantes n&apos;ont pas pu être enregistrées :
%1</source>
        <translation>The following validations could not be saved:
%1</translation>
    </message>
    <message>
        <source>Aucun étalonnage n&apos;a été mené à son terme : il n&apos;y a pas de validation à enregistrer.</source>
        <translation>No calibration ran to its end: there is no validation to save.</translation>
    </message>
    <message>
        <source>L&apos;étalonnage %1 n&apos;a pas été mené à son terme : il n&apos;y a pas de validation à enregistrer.</source>
        <translation>The calibration %1 did not run to its end: there is no validation to save.</translation>
    </message>
    <message>
        <source>Une sauvegarde existe déjà pour la validation %1 (%2). Voulez-vous l&apos;écraser ?</source>
        <translation>A save already exists for the validation %1 (%2). Overwrite it?</translation>
    </message>
    <message>
        <source>Étalonnage non lancé</source>
        <translation>Calibration not started</translation>
    </message>
    <message>
        <source>Enregistrement de la validation en cours</source>
        <translation>Saving the validation</translation>
    </message>
    <message>
        <source>Validations non enregistrées, abandonnées à la fermeture de HALVOREN : %1</source>
        <translation>Validations not saved, given up as HALVOREN closed: %1</translation>
    </message>
    <message>
        <source>La validation a déjà été enregistrée et n&apos;a pas changé depuis : il n&apos;y a rien de nouveau à enregistrer</source>
        <translation>The validation has already been saved and has not changed since: there is nothing new to save</translation>
    </message>
    <message>
        <source>La validation n&apos;a pas été enregistrée : la sauvegarde précédente est conservée</source>
        <translation>The validation was not saved: the earlier save is kept</translation>
    </message>
    <message>
        <source>La validation n&apos;a été enregistrée qu&apos;en partie : la sauvegarde précédente est conservée pour %1</source>
        <translation>The validation was saved only in part: the earlier save is kept for %1</translation>
    </message>
    <message>
        <source>Exécution</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Échec</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>État de la validation :  Non enregistrée</source>
        <translation>Validation state:  Not saved</translation>
    </message>
</context>
<context>
    <name>VisualizationAction</name>
    <message>
        <source>Impossible d&apos;associer un controller de visualisation NULL à l&apos;action manager</source>
        <translation>Cannot give a NULL visualization controller to the action manager</translation>
    </message>
</context>
<context>
    <name>VisualizationController</name>
    <message>
        <source>Impossible d&apos;utiliser les préférences car son pointeur est nul</source>
        <translation>Cannot use the preferences: their pointer is null</translation>
    </message>
    <message>
        <source>La voie %1 a atteint la limite de nombre de point</source>
        <translation>Channel %1 reached the limit on the number of points</translation>
    </message>
    <message>
        <source>Impossible de synchroniser verticalement une des voies n&apos;a pas d&apos;unité</source>
        <translation>Cannot synchronize vertically: one of the channels has no unit</translation>
    </message>
    <message>
        <source>Impossible de modifier la vue, paramètre &apos;tstart&apos; non valide</source>
        <translation>Cannot change the view: invalid &apos;tstart&apos; parameter</translation>
    </message>
    <message>
        <source>Impossible de modifier la vue, paramètre &apos;tend&apos; non valide</source>
        <translation>Cannot change the view: invalid &apos;tend&apos; parameter</translation>
    </message>
    <message>
        <source>Impossible de modifier la vue, paramètre &apos;tend&apos; inferieur à &apos;tstart&apos;, tstart=%1, tend=%2</source>
        <translation>Cannot change the view: &apos;tend&apos; lower than &apos;tstart&apos;, tstart=%1, tend=%2</translation>
    </message>
    <message>
        <source>Impossible de mettre à jour la visu, les données associées au noeud %1 sont nulles</source>
        <translation>Cannot update the view: the data of node %1 are null</translation>
    </message>
    <message>
        <source>Impossible de faire un zoom sur un graphique qui ne contient pas de données</source>
        <translation>Cannot zoom on a plot that holds no data</translation>
    </message>
    <message>
        <source>Impossible de déterminer les voies provenant d&apos;une source de données car le manager de données vaut null</source>
        <translation>Cannot tell which channels come from a data source: the data manager is null</translation>
    </message>
    <message>
        <source>Impossible de déterminer les voies provenants de fichier de donnée: le manager de données vaut null</source>
        <translation>Cannot tell which channels come from data files: the data manager is null</translation>
    </message>
    <message>
        <source>Impossible de déterminer correctement les noeuds synchronizables avec l&apos;état d&apos;acquisition: %1 et les paramètres d&apos;acquisition:</source>
        <translation>Cannot tell which nodes can be synchronized with the acquisition state: %1 and the acquisition parameters:</translation>
    </message>
    <message>
        <source>Impossible d&apos;évaluer le tEnd: les données associées au noeud %1 sont nulles</source>
        <translation>Cannot evaluate tEnd: the data of node %1 are null</translation>
    </message>
    <message>
        <source>Impossible de calculer les bornes des données associées aux noeux demandés: le manager de données vaut null</source>
        <translation>Cannot compute the data bounds of the requested nodes: the data manager is null</translation>
    </message>
    <message>
        <source>La voie %1 a atteint la limite de nombre de point : %2</source>
        <translation>The channel %1 reached the point limit: %2</translation>
    </message>
    <message>
        <source>Les données de %1 arrivent datées avant celles reçues (l&apos;horloge de la source a reculé) : la vue en direct les suit, et laisse de côté celles reçues du %2 au %3 (UTC)</source>
        <translation>The data of %1 arrive dated before those received (the source&apos;s clock went back): the live view follows them, and leaves out those received from %2 to %3 (UTC)</translation>
    </message>
</context>
<context>
    <name>VisualizationPlotWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>Impossible d&apos;attribuer un controller de visualisation qui vaut NULL</source>
        <translation>Cannot set a NULL visualization controller</translation>
    </message>
    <message>
        <source>Aucun DataSourceNode attachée au noeud d&apos;id %1</source>
        <translation>No DataSourceNode attached to the node with id %1</translation>
    </message>
    <message>
        <source>Afficher les détails de la voie</source>
        <translation>Show the channel&apos;s details</translation>
    </message>
</context>
<context>
    <name>VisualizationWidget</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Barre d&apos;outils de visualisation</source>
        <translation>Visualization tool bar</translation>
    </message>
    <message>
        <source>Impossible de supprimer les curseurs de la visu, le graphique associé au noeud %1 n&apos;existe pas...</source>
        <translation>Cannot remove the view&apos;s cursors: the plot of node %1 does not exist...</translation>
    </message>
    <message>
        <source>Impossible de supprimer l&apos;active curseur de la visu, le graphique associé au noeud %1 n&apos;existe pas...</source>
        <translation>Cannot remove the view&apos;s active cursor: the plot of node %1 does not exist...</translation>
    </message>
    <message>
        <source>Impossible de supprimer le curseur actif de la visu, le graphique associé au noeud %1 n&apos;existe pas...</source>
        <translation>Cannot remove the view&apos;s active cursor: the plot of node %1 does not exist...</translation>
    </message>
    <message>
        <source>Impossible de créer une image pour le noeud d&apos;identifiant %1</source>
        <translation>Cannot create an image for node %1</translation>
    </message>
</context>
<context>
    <name>WriteFailureCause</name>
    <message>
        <source>création du dossier %1 impossible : %2</source>
        <translation>cannot create the folder %1: %2</translation>
    </message>
    <message>
        <source>ouverture impossible : %1</source>
        <translation>cannot open: %1</translation>
    </message>
    <message>
        <source>écriture impossible : %1</source>
        <translation>cannot write: %1</translation>
    </message>
    <message>
        <source>système de fichiers en lecture seule</source>
        <translation>read-only file system</translation>
    </message>
    <message>
        <source>permission refusée</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>plus de place sur le disque</source>
        <translation>no space left on the disk</translation>
    </message>
    <message>
        <source>quota de disque dépassé</source>
        <translation>disk quota exceeded</translation>
    </message>
    <message>
        <source>taille de fichier maximale atteinte</source>
        <translation>maximum file size reached</translation>
    </message>
    <message>
        <source>fichier ou dossier introuvable</source>
        <translation>no such file or folder</translation>
    </message>
    <message>
        <source>un élément du chemin n&apos;est pas un dossier</source>
        <translation>a part of the path is not a folder</translation>
    </message>
    <message>
        <source>le chemin désigne un dossier</source>
        <translation>the path names a folder</translation>
    </message>
    <message>
        <source>erreur d&apos;entrée-sortie du disque</source>
        <translation>disk input/output error</translation>
    </message>
    <message>
        <source>trop de fichiers ouverts</source>
        <translation>too many open files</translation>
    </message>
    <message>
        <source>nom de fichier trop long</source>
        <translation>file name too long</translation>
    </message>
    <message>
        <source>cause inconnue</source>
        <translation>unknown cause</translation>
    </message>
    <message>
        <source>trop de liens symboliques</source>
        <translation>too many symbolic links</translation>
    </message>
    <message>
        <source>fichier verrouillé par un autre programme</source>
        <translation>file locked by another program</translation>
    </message>
    <message>
        <source>fichier occupé par le système (monté ou en service)</source>
        <translation>file busy in the system (mounted or in use)</translation>
    </message>
    <message>
        <source>fichier sur un autre système de fichiers que son dossier</source>
        <translation>file on another file system than its folder</translation>
    </message>
    <message>
        <source>fichier d&apos;un programme en cours d&apos;exécution</source>
        <translation>file of a running program</translation>
    </message>
    <message>
        <source>opération refusée par le système de fichiers</source>
        <translation>operation refused by the file system</translation>
    </message>
    <message>
        <source>opération non prise en charge par le système de fichiers</source>
        <translation>operation not supported by the file system</translation>
    </message>
    <message>
        <source>aucun programme ni périphérique ne reçoit les données</source>
        <translation>no program or device receives the data</translation>
    </message>
    <message>
        <source>le programme qui recevait les données s&apos;est arrêté</source>
        <translation>the program receiving the data stopped</translation>
    </message>
    <message>
        <source>erreur du système n° %1</source>
        <translation>system error no. %1</translation>
    </message>
    <message>
        <source>%1 est un lien symbolique d&apos;un autre compte, dans un dossier où tous les comptes peuvent écrire : il n&apos;est pas suivi</source>
        <translation>%1 is a symbolic link of another account, in a folder every account may write: it is not followed</translation>
    </message>
</context>
<context>
    <name>WriteFaultTracker</name>
    <message>
        <source>L&apos;écriture du fichier %1 fonctionne de nouveau : %2 paquets perdus (%3 échantillons)</source>
        <translation>Writing the file %1 works again: %2 packets lost (%3 samples)</translation>
    </message>
    <message>
        <source>L&apos;écriture du fichier %1 fonctionne de nouveau : %2 paquets perdus</source>
        <translation>Writing the file %1 works again: %2 packets lost</translation>
    </message>
    <message>
        <source>Échec de l&apos;écriture du fichier %1 (%2) : l&apos;enregistrement est en erreur, les données sont perdues jusqu&apos;au retour de l&apos;écriture</source>
        <translation>Writing the file %1 failed (%2): the recording is in error, data are lost until writing works again</translation>
    </message>
</context>
<context>
    <name>WriteTarget</name>
    <message>
        <source>ouverture impossible : le chemin désigne une socket, pas un fichier</source>
        <translation>cannot open: the path names a socket, not a file</translation>
    </message>
    <message>
        <source>lecture impossible : le chemin désigne un tube (FIFO), pas un fichier</source>
        <translation>cannot read: the path names a pipe (FIFO), not a file</translation>
    </message>
    <message>
        <source>lecture impossible : le chemin désigne un périphérique, pas un fichier</source>
        <translation>cannot read: the path names a device, not a file</translation>
    </message>
</context>
<context>
    <name>WriterHealthState</name>
    <message>
        <source>Impossible d&apos;écrire dans le fichier %1 non ouvert le packet d&apos;indentifiant %2</source>
        <translation>Cannot write packet %2 to the file %1: it is not open</translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire dans le fichier %1 sans droit d&apos;écriture le packet d&apos;indentifiant %2</source>
        <translation>Cannot write packet %2 to the file %1: it is not writable</translation>
    </message>
</context>
<context>
    <name>WriterMSeed</name>
    <message>
        <source>Le fichier %1 n&apos;existe plus à son emplacement : il est recréé avec ses dossiers et les données qu&apos;il contenait</source>
        <translation>The file %1 is no longer where it was: it is created again, with its folders and the data it held</translation>
    </message>
    <message>
        <source>Les données du fichier %1 n&apos;ont pu être toutes recopiées</source>
        <translation>Not all the data of the file %1 could be copied back</translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire le paquet d&apos;identifiant %1 : le fichier %2 n&apos;est pas ouvert</source>
        <translation>Cannot write packet %1: the file %2 is not open</translation>
    </message>
    <message>
        <source>Erreur d&apos;écriture du paquet miniSEED</source>
        <translation>Error writing the miniSEED packet</translation>
    </message>
    <message>
        <source>Échec de l&apos;ouverture du fichier %1 en écriture</source>
        <translation>Failed to open the file %1 for writing</translation>
    </message>
</context>
<context>
    <name>WriterZelvo</name>
    <message>
        <source>Impossible d&apos;écrire un ficher Zelvo sans donnée : %1</source>
        <translation>Cannot write a Zelvo file without data: %1</translation>
    </message>
    <message>
        <source>code d&apos;erreur %1</source>
        <translation>error code %1</translation>
    </message>
</context>
<context>
    <name>ZoomDefaultVisualizationAction</name>
    <message>
        <source>Revenir au zoom par défaut</source>
        <translation>Back to the default zoom</translation>
    </message>
</context>
<context>
    <name>ZoomInHorizontalVisualizationAction</name>
    <message>
        <source>Zoomer horizontalement</source>
        <translation>Zoom in horizontally</translation>
    </message>
</context>
<context>
    <name>ZoomInVerticalVisualizationAction</name>
    <message>
        <source>Zoomer verticalement</source>
        <translation>Zoom in vertically</translation>
    </message>
</context>
<context>
    <name>ZoomOutHorizontalVisualizationAction</name>
    <message>
        <source>Dézoomer horizontalement</source>
        <translation>Zoom out horizontally</translation>
    </message>
</context>
<context>
    <name>ZoomOutVerticalVisualizationAction</name>
    <message>
        <source>Dézoomer verticalement</source>
        <translation>Zoom out vertically</translation>
    </message>
</context>
</TS>
