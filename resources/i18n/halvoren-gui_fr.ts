<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="fr">
<context>
    <name>AboutDialog</name>
    <message>
        <source>développé par</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Halvoren est un logiciel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pilotes chargés :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Halvoren version %1.%2.%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version Qt : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>À propos de Halvoren...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ActionManager</name>
    <message>
        <source>Impossible de construire le menu des langues car le manager des langues vaut null</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ActivateRecordingAction</name>
    <message>
        <source>Activer l&apos;enregistrement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de démarer l&apos;enregistrement des données car le controller d&apos;enregistrement des données vaut null</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enregistrement en erreur : les données ne peuvent pas être écrites</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AnsweredTarget</name>
    <message>
        <source>écriture annulée : le chemin désigne désormais %1 et non plus %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>un dossier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>un lien symbolique</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>un tube (FIFO)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>un périphérique</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>une socket</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>un fichier</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CRTFDocument</name>
    <message>
        <source>Impossible d&apos;exécuter %1 : aucun document RTF n&apos;est ouvert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de terminer un paragraphe qui n&apos;a pas été commencé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;ajouter le paramètre %1 : aucun paragraphe n&apos;est commencé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;insérer le tableau car son pointeur vaut null</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;insérer le tableau car son modèle vaut null</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mise à l&apos;abri</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de lire l&apos;image %1 : la cellule reste vide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La légende a %1 valeurs pour %2 clés : les valeurs manquantes restent vides</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Évacuation</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CRtfWriter</name>
    <message>
        <source>Impossible d&apos;enregistrer le document RTF &quot;%1&quot; : le fichier n&apos;est pas ouvert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;encoder en PNG une image de %1 x %2 pixels : elle est omise du document</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CalibrationConfigurationWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paramètre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valeur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date de début</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Durée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fréquence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amplitude</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Répétition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Numériseur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ordre</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CalibrationManager</name>
    <message>
        <source>Succès</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Echec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Indéterminé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bruit capteur bouché</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bruit capteur ouvert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sinus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MLS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Polarité</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de vérifier si l&apos;étalonnage %1 est supporté par la source de données : l&apos;étalonnage n&apos;a pu être créé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>oui</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>non</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;exécuter l&apos;étalonnage %1 : un étalonnage est déjà en cours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;exécuter l&apos;étalonnage %1 : l&apos;étalonnage n&apos;a pu être créé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aucun étalonnage à arrêter...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;enregistrement la configuration de l&apos; étalonnage dans les préférences utilisateur, l&apos;objet de préférences est nul.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opération d&apos;étalonnage démarrée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opération d&apos;étalonnage finie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opération d&apos;étalonnage annulée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La liaison avec la source de données a été perdue pendant l&apos;étalonnage %1 : il est interrompu.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La liaison avec la source de données a été perdue pendant l&apos;étalonnage %1 : il est interrompu, mais l&apos;appareil exécute peut-être encore son excitation ; l&apos;arrêt lui sera envoyé dès la prochaine connexion.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opération d&apos;étalonnage arrêtée dans le programme, sans que l&apos;appareil confirme l&apos;arrêt de son excitation : l&apos;arrêt lui sera envoyé de nouveau à la prochaine connexion</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CalibrationOperation</name>
    <message>
        <source>Impossible d&apos;ajouter une étape de calibration nulle !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;ajouter deux foix la même étape de calibration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de démarrer l&apos;opération d&apos;étalonnnage : la source de données n&apos;est pas connectée.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de démarrer l&apos;étalonnage : aucune voie ne supporte pas l&apos;étalonnage sélectionné.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aucune étape d&apos;étalonnage n&apos;a été créée !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;exécuter la prochaine étape, aucune étape disponible !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fin d&apos;une étape d&apos;étalonnage alors qu&apos;aucune étape n&apos;est en cours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La source de données à changée !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Perte de connexion avec la source de données !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Étape de l&apos;étalonnage nulle !</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CenterAmplitudesVisualizationAction</name>
    <message>
        <source>Centrer les amplitudes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CenterViewStep</name>
    <message>
        <source>Impossible de centrer la visualisation, les bornes ne sont pas définies.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConfigureRecordingAction</name>
    <message>
        <source>Configurer l&apos;enregistrement des données...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;initaliser la fenêtre de configuration des paramètre de sauvegardes car le controller d&apos;enregistrement des données vaut null</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;utiliser les paramètre de sauvegarde car le controller d&apos;enregistrement des données vaut null</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConfigureRecordingDialog</name>
    <message>
        <source>Préférences de sauvegarde</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format des données de sortie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fichier Zelvo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fichier miniSeed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arborescence Zelvo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arborescence SDS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Répertoire d&apos;enregistrement des données</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enregistrer les états de santé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>color: rgb(255, 0, 0);</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Initialisation: Impossible de reconnaître %1 comme un format valide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Action Utilisateur: Le répertoire sélectionné n&apos;existe pas: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aucun répertoire d&apos;enregistrement n&apos;est choisi.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le répertoire d&apos;enregistrement n&apos;existe pas.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sélectionner un dossier d&apos;enregistrement des données</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Initialisation: Impossible de reconnaître le répertoire %1 comme un répertoire valide</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConnectDataSourceAction</name>
    <message>
        <source>Connecter la source de données</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConnectionConfigurationManager</name>
    <message>
        <source>Impossible d&apos;enregistrer la configuration courante: aucun gestionnaire de préférences détéctés</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de récupérer les informations de la configuration, celle-ci ne sera pas prise en compte</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConnectionConfigurationPluginDialog</name>
    <message>
        <source>Configuration de la connexion de la source de données</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aucune configuration n&apos;est nécessaire pour ce pilote.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConnectionWidget</name>
    <message>
        <source>Connexion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sélectionner une source de données</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Traces</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Informations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreurs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Envoyer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Envoyer un fichier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire le fichier « %1 » : %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exporter le contenu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trames [%1]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Informations [%1]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreurs [%1]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exporter les logs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fichier texte (*.txt)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exporter la trame</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fichier binaire (*.bin)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fichier binaire à exécuter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le fichier « %1 » fait %2 octets, au-delà des %3 octets permis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de lire le fichier « %1 » : %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tous</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Envoyer les %n octets du fichier « %1 » à la source de données ?</source>
        <translation>
            <numerusform>Envoyer %n octet du fichier « %1 » à la source de données ?</numerusform>
            <numerusform>Envoyer les %n octets du fichier « %1 » à la source de données ?</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 : fichier %2 enregistré</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le fichier « %1 » n&apos;a pas été envoyé : la source de données n&apos;est pas connectée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La commande n&apos;est pas envoyée : la source de données n&apos;est pas connectée.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La commande n&apos;est pas envoyée : la source de données se déconnecte pour être déchargée.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CopyToClipboardVisualizationAction</name>
    <message>
        <source>Copier vers le presse-papier</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CreateDataSourceAction</name>
    <message>
        <source>Impossible de mettre à jour les sources de données récentes : aucun gestionnaire de configurations</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CreateFilterAction</name>
    <message>
        <source>Filtrer le signal...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CreateFilterDialog</name>
    <message>
        <source>Définition du filtre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fréquence de coupure basse [Hz]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fréquence de coupure haute [Hz]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>color: rgb(255, 0, 0);</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-style:italic;&quot;&gt;Le filtrage est effectué par un filtre Butterworth d&apos;ordre 2 dont les caractéristiques sont les suivantes :&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-style:italic;&quot;&gt;   - Fréquence de coupure à -3dB&lt;/span&gt;&lt;/p&gt;&lt;p&gt;&lt;span style=&quot; font-style:italic;&quot;&gt;   - Atténuation de 40dB par décade&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Passe-bas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Passe-haut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Passe-bande</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La fréquence de coupure basse n&apos;est pas valide.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La fréquence de coupure haute n&apos;est pas valide.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Les fréquence de coupure ne peuvent être égales.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La fréquence de coupure haute ne peut être inférieure à la fréquence de coupure basse.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Les fréquences de coupure doivent être inférieures à la fréquence de Nyquist du signal (%1 Hz).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CustomTitleBar</name>
    <message>
        <source>Réduire le dock « %1 »</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rouvrir le dock « %1 »</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ancrer le dock « %1 » dans la fenêtre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Détacher le dock « %1 »</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fermer le dock « %1 »</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DSPComputer</name>
    <message>
        <source>Impossible de calculer la DSP : aucune FFT n&apos;a abouti</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de calculer la DSP : aucun conteneur de données n&apos;est défini</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Échec du calcul de la FFT %1/%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DSPWidget</name>
    <message>
        <source>DSP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unité</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gabarit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aucun</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Afficher les paramètres DSP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paramètres du calcul DSP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fenêtrage de type Hanning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Durée de la fenêtre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> %</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recouvrement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lissage par fraction d&apos;octave</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fréquence [Hz]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DSP [dB %1 / %2Hz]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>USI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoomer sur les fréquences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dézoomer sur les fréquences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoomer sur les amplitudes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dézoomer sur les amplitudes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Revenir au zoom par défaut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imprimer les spectres...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enregistrer les spectres dans une image...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copier les spectres vers le presse-papier</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DataContainer</name>
    <message>
        <source>Le paquet de données reçu pour le noeud %1 contient 0 point, il ne sera pas traité</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fréquence d&apos;échantillonnage invalide (%1 Hz) du paquet de données pour le noeud %2, le paquet ne sera pas traité</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date invalide (%1) du paquet de données pour le noeud %2, le paquet ne sera pas traité</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unité du paquet de données différentes du conteneur pour le noeud %1 (unité attendue : %2, unité reçu : %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> paquet précédent identique au paquet suivant, le paquet ne sera pas traité...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>seules les données du %1 au %2 (UTC) sont affichées, celles du %3 au %1 sont laissées de côté</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DataManager</name>
    <message>
        <source>Impossible d&apos;acquérir les voies de la source de données : aucune voies disponible !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de mettre l&apos;acquisition de la source de données à jour à partir d&apos;un item qui vaut null !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de mettre l&apos;acquisition d&apos;import de fichier à jour à partir d&apos;un item qui vaut null !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de mettre l&apos;acquisition de la source de données à jour à partir d&apos;un noeud qui vaut null !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de mettre l&apos;acquisition d&apos;import de fichier à jour à partir d&apos;une source de données qui vaut null !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Données associées au noeud %1, noeud inexistant pour l&apos;acquisition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conteneur de données inexistant pour le noeud %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de savoir si l&apos;item est en dans la map d&apos;acquisition car il vaut null</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Noeud %1 nul</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de récupérer les paramètres de surcharge du noeud d&apos;identifiant %1 car il n&apos;a pas été trouvé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de récupérer les paramètres de surcharge pour un item nul</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de récupérer les paramètres de surcharge de l&apos;item %1 car il n&apos;a pas été trouvé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de déterminer les paramètres de filtrage d&apos;un item nul</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de déterminer les paramètres de filtrage pour le noeud %1 car il n&apos;a pas été trouvé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de surcharger l&apos;unité d&apos;un item null</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de modifier les paramètres de surcharge pour le noeud %1 car il n&apos;a pas été trouvé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le noeud d&apos;identifiant %1 ne correspond à aucun conteneur de données</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;appliquer des paramètres de filtrage à un item nul</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;appliquer les paramètres de filtrage au noeud %1 car il n&apos;a pas été trouvé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>le noeud d&apos;identifiant %1 ne correspond à aucun conteneur de données</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voie non sélectionnée : %1 voies au plus sont sélectionnées à la fois. Décochez une voie pour libérer une place.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DataSourceController</name>
    <message>
        <source>Impossible de créer la source de données : le pilote &apos;%1&apos; n&apos;en a fourni aucune !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Déchargement de la source de données active</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La source de données est connectée : déconnexion de la source de données</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La source de données ne s&apos;est pas déconnectée dans les %1 ms : elle est déchargée malgré tout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La source de données est nulle, impossible d&apos;initier la connexion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de créer la source de données : aucun pilote chargé !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de détruire la source de données active !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de créer le dialogue de configuration interne: aucune source donnéee chargé !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Initialisation de la connexion à la source de données</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La source de données est nulle, impossible de fermer la connexion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arrêt de l&apos;acquisition courante</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Déconnexion de la source de données</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de démarrer l&apos;acquisition : aucune source de données active !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de démarrer l&apos;acquisition : la source de données n&apos;est pas connectée !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;arrêter l&apos;acquisition : Aucune source de données active !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;arrêter l&apos;acquisition : Aucune acquisition en cour!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de démarrer l&apos;étalonnage : aucune source de données active !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de mettre à jour l&apos;acquisition : Aucune source de données active !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attention, on demande les états de santé d&apos;une source de données inactive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de changer l&apos;état de la connexion de la source de données : aucune source de données chargée !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Déconnecté</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connexion en cours d&apos;initialisation...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connecté</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Acquisition démarrée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Acquisition arrêtée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de récupérer l&apos;état de l&apos;étalonnage de la source de données : aucune source de données chargée !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;arrêter l&apos;acquisition : la demande ne dit pas qui la fait</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de récupérer l&apos;état de l&apos;acquisition de la source de données : aucune source de données n&apos;est chargée !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>État inconnu : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>État de l&apos;acquisition inconnu : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>État de l&apos;étalonnage inconnu : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La source de données demandée sera créée une fois la précédente déchargée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 : la source de données se déconnecte pour être déchargée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de démarrer l&apos;acquisition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;initier la connexion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La source de données se déconnecte déjà</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;arrêter l&apos;acquisition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de mettre à jour l&apos;acquisition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de demander les états de santé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;envoyer la commande</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DataSourceDriverManager</name>
    <message>
        <source>Le répertoire de plugins &apos;%1&apos; est inaccessible : aucun pilote de source de données n&apos;est disponible</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Un pilote de source de données existe déjà avec le même nom &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pilote de source de données inconnu pour le nom &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de créer une instance de source de données pour le pilote %1 (raison : %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de créér le pilote de source données &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DataSourceThread</name>
    <message>
        <source>Impossible de transmettre la commande &apos;%1&apos; à la source de données</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La source de données ne s&apos;est pas arrêtée dans les %1 ms : elle sera libérée quand son thread se terminera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La source de données ne peut être créée depuis son propre thread</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DisplaySamplesVisualizationAction</name>
    <message>
        <source>Afficher les échantillons</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DoCalibrationStep</name>
    <message>
        <source>La source de données a refusé ou interrompu l&apos;étalonnage : il n&apos;est pas terminé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L&apos;acquisition s&apos;est arrêtée avant la fin de l&apos;étalonnage : il n&apos;est pas terminé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Étalonnage abandonné : les données de la fenêtre jusqu&apos;au %1 (UTC) ne sont pas toutes arrivées dans le temps prévu (%2 s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Étalonnage abandonné : la fin de l&apos;étalonnage et ses données ne sont pas arrivées dans le temps prévu (%1 s)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DspPatternManager</name>
    <message>
        <source>Chargement du répertoire des modèles de DSP: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de conserver le Gabarit de nom %1: Le pointeur sur les préférences vaut null</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de retrouver le Gabarit préenregistré dans les préférences: Le pointeur sur les préférences vaut null</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de récupérer le gabarit de titre: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de créer l&apos;image de la DSP: aucune vue de DSP n&apos;est enregistrée</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DspPatternReader</name>
    <message>
        <source>Impossible de lire le fichier: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de récupérer les données du fichier gabarit: %1, %2 gabarits détectés au lieu de %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de lire le répertoire des gabarits: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gabarit %1, ligne %2 ignorée : une fréquence positive et des niveaux finis sont attendus (%3)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExecuteCalibrationAction</name>
    <message>
        <source>Exécuter une calibration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;exécuter une calibration car le manager de calibration vaut null</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExecuteCalibrationDialog</name>
    <message>
        <source>Exécuter une calibration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La source de données ne supporte aucune des opérations d&apos;étalonnage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExportAsImageVisualizationAction</name>
    <message>
        <source>Enregistrer dans une image...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileSettings</name>
    <message>
        <source>fichier %1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Les préférences n&apos;ont pas pu être enregistrées (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le fichier de préférences %1 n&apos;est pas un fichier ordinaire : ses valeurs sont ignorées</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le fichier de préférences %1 ne peut être lu : ses valeurs sont ignorées</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le fichier de préférences %1 est mal formé : ses valeurs sont ignorées</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fichier de préférences %1 : les derniers changements ne sont pas enregistrés, abandonnés à la fermeture du programme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fichier de préférences %1 : les derniers changements n&apos;ont pas pu être écrits en %2 s, ils sont perdus</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GenerateReportAction</name>
    <message>
        <source>Générer un rapport</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de générer un rapport car le manager des validation vaut null</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Génération du rapport</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fichier RTF (*.rtf)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de sauvegarder des validations si il n&apos;y a pas de nom de fichier de rapport</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur à l&apos;ouverture du rapport : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aucune validation enregistrée dans le dossier de sauvegarde %1 : il n&apos;y a pas de rapport à générer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Une validation est en cours d&apos;enregistrement ou un rapport en cours d&apos;écriture : le rapport pourra être demandé à sa fin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La liste des validations enregistrées est en cours de lecture : le rapport pourra être demandé à sa fin</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GlobalSettingDialog</name>
    <message>
        <source>Préférences globales</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Répertoire des préférences utilisateurs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Répertoire de sauvegarde des validations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Répertoire des fichiers modèles </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copie ignorée (lien symbolique ou fichier spécial) : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de créer le répertoire %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de copier %1 vers %2 : %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le répertoire des fichiers modèles %1 est dans le répertoire copié %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur lors de la création du répertoire des sauvegardes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur lors de la copie des fichiers modèles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import du répertoire de la configuration utilisateur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import du répertoire de sauvegarde des validations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import du répertoire des fichiers de modèles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le répertoire des fichiers modèles doit être renseigné</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Les préférences globales n&apos;ont pas pu être enregistrées (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur lors de la copie de la configuration dans %1 : %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>voir le journal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lecture des préférences globales en cours…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Préparation des répertoires et enregistrement des préférences globales en cours…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GlobalSettingsAction</name>
    <message>
        <source>Préférences globales...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HalvorenApplication</name>
    <message>
        <source>Impossible d&apos;écrire le journal %1 : son dossier n&apos;est pas accessible en écriture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 : HALVOREN se ferme déjà</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 : HALVOREN se ferme comme par « Quitter », sans rien demander</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signal %1 reçu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HALVOREN se ferme sans attendre davantage : sa fenêtre ne s&apos;est pas fermée en %1 s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ce que cette fermeture laisse n&apos;a pas pu être noté en %1 s pour le prochain démarrage</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HalvorenDspMarkerManager</name>
    <message>
        <source>Curseur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de deplacer sur un marker null</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dernier point atteint</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Premier point atteint</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de mettre la priorité sur un marker null</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de supprimer un marker null</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HalvorenPlotMarkerManager</name>
    <message>
        <source>Impossible d&apos;ajouter un curseur: aucune courbe attachée au manager de curseurs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Curseur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de deplacer sur un marker null</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de mettre la priorité sur un marker null</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de supprimer un marker null</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HealthStateValidator</name>
    <message>
        <source>Impossible de mettre un validateur d&apos;état de santé qui vaut null</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HealthStateValidatorManager</name>
    <message>
        <source>Impossible de créer un validateur à une configuration d&apos;état de santé qui vaut null</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expression régulière de validation invalide %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chargement du fichier de validation des états de santé: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;ajouter une configuration d&apos;état de santé qui vaut null</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de créer le validateur d&apos;état de santé %1 parce que: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Limite illisible dans la règle d&apos;état de santé %1, lue comme 0 : %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HealthStateValidatorReader</name>
    <message>
        <source>Impossible de lire le fichier de validations des états de santé: Aucun fichier détecté.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de lire le fichier de validations des états de santé: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HealthStateWidget</name>
    <message>
        <source>Actualiser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de tester la validité des états de santé: le manager d&apos;état de santé vaut null</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de tester la validité d&apos;un objet d&apos;état de santé qui vaut null</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de tester la validité d&apos;un objet d&apos;état de santé pour la colonne %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Catégories</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>État de santé</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>I18NManager</name>
    <message>
        <source>Impossible de charger la langue %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Répertoire des traductions introuvable, l&apos;interface reste en français : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Langue %1 déjà présente dans le gestionnaire de langue</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ICalibration</name>
    <message>
        <source>Étalonnage non terminé : l&apos;horloge du VR7 a sauté de %1 pendant l&apos;étalonnage (voie %2 : un enregistrement finit le %3 UTC, le suivant commence le %4 UTC, à l&apos;heure du VR7) ; ses données ne se suivent plus dans le temps</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IOPackets</name>
    <message>
        <source>Le fichier temporaire %1 n&apos;existe plus à son emplacement : il est recréé avec ses dossiers et les données qu&apos;il contenait</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Les données du fichier temporaire %1 n&apos;ont pu être toutes recopiées</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire dans le fichier %1 non ouvert le packet d&apos;indentifiant %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fichier non ouvert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire dans le fichier %1 sans droit d&apos;écriture le packet d&apos;indentifiant %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fichier sans droit d&apos;écriture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de lire dans le fichier %1 non ouvert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de lire dans le fichier %1 sans droit de lecture</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Enregistrement incomplet à l&apos;octet %1 du fichier %2 : ses %3 octets sont ignorés</source>
        <translation>
            <numerusform>Enregistrement incomplet à l&apos;octet %1 du fichier %2 : %3 octet est ignoré</numerusform>
            <numerusform>Enregistrement incomplet à l&apos;octet %1 du fichier %2 : ses %3 octets sont ignorés</numerusform>
        </translation>
    </message>
    <message>
        <source>Impossible de supprimer le fichier %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fichier en cours d&apos;écriture par un autre enregistrement</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImportDataController</name>
    <message>
        <source>Impossible d&apos;utiliser un data Manager qui vaut null</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de lire le fichier %1: aucun reader ne correspond</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de mettre de créer les données sélectionné: le manager de données vaut null</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de charger le noeud %1 qui n&apos;est pas de type: ImportFileNode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fichier %1 non importé : ce n&apos;est ni un fichier miniSEED ni un fichier Zelvo lisible</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fichier %1 non importé : il n&apos;existe pas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 non importé : c&apos;est un dossier, pas un fichier</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImportMSeedData</name>
    <message>
        <source>fin de fichier</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Fichier miniSEED %1 endommagé : %2 octets ne forment aucun enregistrement lisible (%3) ; les enregistrements lus sont conservés</source>
        <translation>
            <numerusform>Fichier miniSEED %1 endommagé : %2 octet ne forme aucun enregistrement lisible (%3) ; les enregistrements lus sont conservés</numerusform>
            <numerusform>Fichier miniSEED %1 endommagé : %2 octets ne forment aucun enregistrement lisible (%3) ; les enregistrements lus sont conservés</numerusform>
        </translation>
    </message>
    <message>
        <source>enregistrement illisible à l&apos;octet %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImportPacketFileData</name>
    <message>
        <source>Le fichier temporaire %1 ne contient aucun paquet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lecture des données du fichier temporaire %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de lire le fichier %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImportSaveMSeedData</name>
    <message>
        <source>Impossible de récupérer le nom de station pour le fichier %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de lire le fichier ini %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sensibilité illisible (%1) dans le fichier %2 : la sensibilité %3 est conservée</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImportZelvoData</name>
    <message>
        <source>Impossible d&apos;importer le fichier zelvo %1 car il n&apos;existe pas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;importer le fichier zelvo %1 car le chemin est trop long</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur de la lecture du header du fichier zelvo %1, code d&apos;erreur %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lecture des données du fichier %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le fichier zelvo %1 annonce un nombre d&apos;échantillons invalide : %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le fichier Zelvo %1 comprend %2 points, plus que la limite de 5000000 : seules les données du %3 au %4 (UTC) sont affichées, celles du %5 au %6 sont laissées de côté</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>à partir du %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>du %1 au %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>en %n plages entre le %1 et le %2 (UTC), %3 s en tout</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Fichier Zelvo %1 endommagé %2 : %3 échantillons lisibles sur %4 annoncés ; les échantillons lus sont conservés, les autres laissés en lacune</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fichier Zelvo %1 endommagé %2 : %3 échantillons lisibles sur %4 annoncés ; les échantillons lus sont conservés</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LeftAtEnd</name>
    <message>
        <source>Le fichier %1 ne peut pas être écrit : le prochain démarrage ne redira pas ce que cette fermeture laisse</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LoadSaveRepositoryAction</name>
    <message>
        <source>Recharger le répertoire de sauvegarde</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de recharger le répertoire de sauvegarde car le controller de sauvegarde vaut null</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LoggerFactory</name>
    <message>
        <source>Échec de l&apos;initialisation du logger</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MLSCalibration</name>
    <message>
        <source>Calibration MLS refusée : ordre %1 hors des limites (de 1 à %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibration MLS refusée : nombre de répétitions %1 (au moins 1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibration MLS refusée : fréquence d&apos;échantillonnage du VR7 inconnue (%1 Hz)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibration MLS refusée : la séquence d&apos;ordre %1 répétée %2 fois durerait %3 jours à %4 Hz, plus que l&apos;attente possible de la fin de la calibration</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Français</source>
        <translation>Français</translation>
    </message>
    <message>
        <source>Visualisation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Fichier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Source de données</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Visualisation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Calibration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Affichage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Barre d&apos;outils</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quitter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Masquer la barre de menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sauvegarder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recharger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Charger les préférences usine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interdire le désancrage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Acquisition en cours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chargement de la dernière configuration utilisée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Halvoren %1.%2.%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Langues</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connexion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le changement de langue s&apos;effectuera au prochain démarrage de HALVOREN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connexion - %1 - %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;ouvrir des fichiers car le contrôleur de fichiers est nul</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur à l&apos;ouverture du manuel utilisateur : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur à l&apos;ouverture du manuel utilisateur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fenêtre reçue : attente de la fin de l&apos;envoi de l&apos;appareil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fin de la fenêtre atteinte : attente des enregistrements des voies %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Téléchargement de la mémoire de l&apos;appareil en cours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>À propos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reçu jusqu&apos;au %1 UTC (heure du VR7)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindowLayout</name>
    <message>
        <source>Impossible de sauvegarder la disposition de la fenêtre : aucune préférence chargée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de restaurer la disposition de la fenêtre : aucune préférence chargée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Géométrie de la fenêtre enregistrée illisible : la fenêtre prend sa taille par défaut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disposition de la fenêtre enregistrée illisible : la disposition courante est conservée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disposition usine illisible : la disposition courante est conservée</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MessageBoxLauncher</name>
    <message>
        <source>Veuillez retourner le capteur VR7 pendant 1 seconde et le remettre à l&apos;endroit.<byte value="xd"/>
Cliquer sur Ok, une fois l&apos;opération effectuée.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Étalonnage de la polarité</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NodeAction</name>
    <message>
        <source>Le noeud %1 n&apos;est plus disponible : la modification n&apos;est pas appliquée</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NoiseSensorCalibration</name>
    <message>
        <source>Étalonnage non terminé : le VR7 a clos la fenêtre de temps sans ses données %1 ; son horloge a pu sauter en avant au-delà de la fin de la fenêtre</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NoiseSensorCalibrationOperation</name>
    <message>
        <source>Impossible de démarrer l&apos;étalonnage : la date de début de la fenêtre n&apos;est pas renseignée.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OpenFileAction</name>
    <message>
        <source>Ouvrir un fichier signal...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (*.00c *.00a *.00 *.a *.bra)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zelvo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (*.seed *.mseed)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mini SEED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;ouvrir le fichier %1 car le controller d&apos;import vaut null</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OpenRecordingFolderAction</name>
    <message>
        <source>Ouvrir le répertoire de l&apos;enregistrement des données</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;utiliser les paramètre de sauvegarde car le controller d&apos;enregistrement des données vaut null</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Initialisation: Impossible d&apos;ouvrir le répertoire %1 car il n&apos;est pas valide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Initialisation: Impossible d&apos;ouvrir le répertoire %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de créer le répertoire d&apos;enregistrement %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Répertoire d&apos;enregistrement créé : %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OverrideUnitAndSensitivityAction</name>
    <message>
        <source>Surcharger l&apos;unité et la sensibilité...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de surcharger l&apos;unité ou la sensibilité d&apos;un noeud nul</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OverrideUnitAndSensitivityDialog</name>
    <message>
        <source>Surcharge des informations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Surcharger l&apos;unité</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>USI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Surcharger la sensibilité</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>color: rgb(255, 0, 0);</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L&apos;unité ne peut être vide.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La sensibilité ne peut être nulle.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sensibilité</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OwedStopsWarning</name>
    <message>
        <source>L&apos;appareil %1 exécute peut-être encore son excitation d&apos;étalonnage : l&apos;arrêt lui sera envoyé dès la prochaine connexion.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Les %n appareils %1 exécutent peut-être encore leur excitation d&apos;étalonnage : l&apos;arrêt sera envoyé à chacun dès sa prochaine connexion.</source>
        <translation>
            <numerusform>L&apos;appareil %1 exécute peut-être encore son excitation d&apos;étalonnage : l&apos;arrêt lui sera envoyé dès la prochaine connexion.</numerusform>
            <numerusform>Les %n appareils %1 exécutent peut-être encore leur excitation d&apos;étalonnage : l&apos;arrêt sera envoyé à chacun dès sa prochaine connexion.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PauseVisualizationAction</name>
    <message>
        <source>Figer le défilement automatique</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlotImageOutput</name>
    <message>
        <source>Image png(*.png)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image jpg (*.jpg)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export de la visualisation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;enregistrer l&apos;image %1 : %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enregistrement de l&apos;image %1 en cours…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image %1 enregistrée</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlotRowCaption</name>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>min: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>max: %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>amplitude: %5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>offset: %6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>aucune valeur finie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>filtre d&apos;affichage appliqué</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PointLimitNote</name>
    <message>
        <source>Limite de points atteinte : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aucune valeur finie dans la plage affichée (NaN ou infini)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voie de texte, aucun échantillon à tracer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PrintVisualizationAction</name>
    <message>
        <source>Imprimer...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProgramStart</name>
    <message>
        <source>Les préférences ne peuvent pas être enregistrées dans %1 : les changements de cette session ne seront pas conservés</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Préférences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choisir un dossier des préférences accessible en écriture ? Il servira dès le prochain démarrage.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>À la dernière fermeture de HALVOREN : %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Aucune donnée d&apos;échantillon dans ce paquet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format de données inconnu : %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecentSourcesMenu</name>
    <message>
        <source>Sources de données récentes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordDataController</name>
    <message>
        <source>Impossible d&apos;intialisaliser l&apos;enregistrement des données. Aucun writer ne correspond</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordingController</name>
    <message>
        <source>Impossible d&apos;utiliser les préférences car son pointeur vaut null</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enregistrement arrêté : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>liaison avec la source de données perdue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>acquisition terminée par la source de données</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de démarrer l&apos;enregistrement pendant un téléchargement de la mémoire de l&apos;appareil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>déconnexion de la source de données demandée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>la source transfère sa mémoire, ce transfert n&apos;est pas enregistré</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>l&apos;étalonnage arrête l&apos;acquisition pour acquérir sa propre fenêtre de temps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>de bruit du capteur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sinus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MLS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>de polarité</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>en cours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>l&apos;étalonnage %1 arrête l&apos;acquisition différée pour s&apos;exécuter en temps réel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>l&apos;étalonnage %1 a été abandonné et son acquisition arrêtée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enregistrement des préférences d&apos;enregistrement en cours…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Préférences d&apos;enregistrement enregistrées</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Les préférences d&apos;enregistrement ne sont pas encore enregistrées (%1) : elles s&apos;appliquent déjà et seront enregistrées dès que le fichier sera libre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Les préférences d&apos;enregistrement n&apos;ont pas pu être enregistrées (%1) : elles s&apos;appliquent déjà et seront essayées de nouveau au prochain changement de préférences et à la fermeture du programme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La liaison avec la source de données a été perdue pendant l&apos;acquisition : elle est arrêtée.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aucun dossier d&apos;enregistrement n&apos;a été choisi : les données sont enregistrées dans %1 (« Configurer l&apos;enregistrement des données... » en choisit un autre)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RefusedFields</name>
    <message>
        <source>%1 : %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RemoveAllSelectedlPlotMarkersVisualizationAction</name>
    <message>
        <source>Supprime tous les curseurs des courbes sélectionnées</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RemoveFilterAction</name>
    <message>
        <source>Supprimer le filtre</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RemoveSaveAction</name>
    <message>
        <source>Supprimer les validations sélectionnées (les fichiers concernés seront définitivement supprimés)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de supprimers des noeuds sélectionnée d&apos;un arbre qui vaut null</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de supprimer des validations car le controller de sauvegarde vaut null</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suppression des validations</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n validation(s) et leurs fichiers seront définitivement supprimés. Continuer ?</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Aucune validation sélectionnée : sélectionnez d&apos;un clic les validations à supprimer (cocher une validation ne fait que l&apos;afficher)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La liste des validations a changé pendant la question : aucune validation n&apos;a été supprimée, sélectionnez-les de nouveau</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RemoveSelectedGraphVisualizationAction</name>
    <message>
        <source>Supprimer les graphiques sélectionnés</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReplaceQuestion</name>
    <message>
        <source>Le fichier %1 existe déjà. Voulez-vous le remplacer ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pendant la question, %1 est devenu un lien symbolique vers %2 : le remplacer écrirait dans %2. Voulez-vous remplacer %2 ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pendant la question, %1 est devenu %2. Voulez-vous le remplacer ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (lien symbolique vers %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le fichier %1 existe déjà : c&apos;est un lien symbolique vers %2, le remplacer écrirait dans %2. Voulez-vous remplacer %2 ?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReplacingFileWriter</name>
    <message>
        <source>remplacement impossible : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lecture impossible : %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReportingRollingFileAppender</name>
    <message>
        <source>L&apos;écriture du journal %1 fonctionne de nouveau : %2 lignes perdues depuis %3 (%4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>écriture impossible : le programme qui reçoit les données ne les lit plus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le fichier de verrou %1 du journal est tenu par un autre programme : les lignes sont écrites sans attendre leur tour et la rotation du journal attend sa libération</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le fichier de verrou %1 du journal est libéré : les lignes attendent de nouveau leur tour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Échec de l&apos;écriture du journal %1 (%2) : ses lignes sont perdues jusqu&apos;au retour de l&apos;écriture</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RunnableObject</name>
    <message>
        <source>Le traitement &apos;%1&apos; est déjà lancé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aucun thread libre pour le traitement &apos;%1&apos; : il démarrera dès qu&apos;un thread se libérera (threads actifs : %2 sur %3)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SaveDataController</name>
    <message>
        <source>Impossible de lire le fichier %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;utiliser un data Manager qui vaut null</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de mettre de créer les données sélectionné: le manager de données vaut null</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de charger le noeud %1 qui n&apos;est pas de type: ImportFileNode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de supprimer les fichier du noeud %1 qui n&apos;est pas de type ImportFileNode requis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suppression refusée : le fichier %1 n&apos;est pas dans le dossier de sauvegarde %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de supprimer la validation %1 : %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de supprimer le fichier %1 : %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;obtenir la description d&apos;une validation à partir d&apos;un noeud null</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n validation(s) ne sont plus dans le dossier de sauvegarde, supprimées par un autre programme : %1</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>La validation %1 n&apos;est plus dans le dossier de sauvegarde, supprimée par un autre programme : elle n&apos;est pas affichée</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SaveMSeedSDSData</name>
    <message>
        <source>L&apos;archive contient des fichiers nommés avec l&apos;extension .mseed (%1) : l&apos;enregistrement se poursuit dans les fichiers au nom SDS (%2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SaveZelvoData</name>
    <message>
        <source>Impossible de trouver les information associée au noeud %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attention, l&apos;indentifiant du couple stationChannel a été trouvé %1 &gt;=10) son ABBR fera donc plus de 4 caractère rendant instable à la lecture le nom du fichier zelvo généré</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;initialiser l&apos;écriture dans le fichier %1 pour le packet d&apos;indentifiant %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de lire le fichier %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le fichier temporaire %1 a été converti en fichier Zelvo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conversion du fichier temporaire %1 laissé par un enregistrement précédent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Besoin d&apos;un nouveau fichier: Détection d&apos;une discontinuité: (%1&gt;%2) (%3&lt;%4), tol: %5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le fichier temporaire %1 n&apos;a pu être converti en fichier Zelvo : il reste lisible par l&apos;import et sera converti au prochain enregistrement dans ce dossier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conversion du fichier temporaire %1 laissé par un enregistrement précédent, sans les codes de sa station et de sa voie : le fichier Zelvo est récupéré sans codes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le nom %1 est déjà pris par un fichier qui n&apos;est pas de cet enregistrement : les échantillons sont écrits dans %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Échec de la conversion du fichier temporaire %1 en fichier Zelvo %2 (%3) : le fichier temporaire est conservé</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SavesAtQuit</name>
    <message>
        <source>Les préférences ne sont pas encore enregistrées (%1) : HALVOREN se fermera dès qu&apos;elles le seront, le fichier libéré.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Les préférences n&apos;ont pas pu être enregistrées (%1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Les validations suivantes sont en cours d&apos;enregistrement : HALVOREN se fermera dès qu&apos;elles seront enregistrées.
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Les préférences sont en cours d&apos;enregistrement : HALVOREN se fermera dès qu&apos;elles seront enregistrées.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fermeture de HALVOREN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quitter sans attendre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ne pas quitter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>« Quitter sans attendre » abandonne l&apos;enregistrement des validations qui ne sont pas encore écrites.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>« Quitter sans attendre » abandonne les derniers changements des préférences.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le fichier %1, en cours d&apos;écriture à la fermeture de HALVOREN, s&apos;achève sans que son issue soit vérifiée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fichiers non écrits, abandonnés à la fermeture de HALVOREN : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Les fichiers suivants sont en cours d&apos;écriture : HALVOREN se fermera dès qu&apos;ils seront écrits.
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>« Quitter sans attendre » abandonne les fichiers qui attendent leur tour ; celui en cours d&apos;écriture s&apos;achève sans que son issue soit vérifiée.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (en cours d&apos;écriture)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (attend son tour)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>« Quitter sans attendre » arrête les téléchargements en cours : leurs enregistrements sont gardés dans un fichier partiel, le fichier choisi n&apos;est pas remplacé.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La suppression de %1, en cours à la fermeture de HALVOREN, s&apos;achève sans que son issue soit vérifiée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suppressions abandonnées à la fermeture de HALVOREN, ces validations restent : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (suppression en cours)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (suppression qui attend son tour)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Les fichiers suivants sont en cours d&apos;écriture ou de suppression : HALVOREN se fermera dès que ce sera fait.
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>« Quitter sans attendre » abandonne les suppressions qui attendent leur tour : leurs validations restent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abandonné à la fermeture de HALVOREN, non appliqué : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ce que vous avez préparé n&apos;est pas appliqué : quitter l&apos;abandonne.
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quitter quand même</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>« %1 » abandonne ce que vous avez préparé et pas appliqué.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SelectAllGraphVisualizationAction</name>
    <message>
        <source>Sélectionner tous les graphiques</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SelectDataSourceAction</name>
    <message>
        <source>Sélectionner la source de données</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SelectionPluginDialog</name>
    <message>
        <source>Sélection de la source de données</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SelectionTreeWidgetItem</name>
    <message>
        <source>Unité = %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sensibilité = %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filtre passe-bas, Fcut=%1 Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filtre passe-haut, Fcut=%1 Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filtre passe-bande, F1=%1 Hz, F2=%2 Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filtre inconnu</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SelectionWidget</name>
    <message>
        <source>Sélection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fichiers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sauvegardes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-size:8pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;Description de la dernière validation sélectionnée&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Acquisition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temps réel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Différé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date de début</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Durée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HH:mm:ss</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>l&apos;action actionStartAcquisition est inexistante !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Début proposé à l&apos;heure de l&apos;ordinateur (aucun appareil connecté)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Début proposé à l&apos;heure du VR7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Début proposé à l&apos;heure de l&apos;ordinateur (heure du VR7 inconnue)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsFactory</name>
    <message>
        <source>Impossible de créer le dossier des préférences de l&apos;utilisateur %1 : les changements ne seront pas conservés</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de créer le fichier des préférences de l&apos;utilisateur %1 : les changements ne seront pas conservés</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fichier des préférences de l&apos;utilisateur %1 créé à partir des valeurs par défaut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fichier de préférences par défaut %1 introuvable : les valeurs intégrées sont utilisées</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsFileWriter</name>
    <message>
        <source>dossier de travail %1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>les valeurs ne se relisent pas à l&apos;identique</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fichier tenu par un autre programme (verrou %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fichier de préférences %1 : une entrée sans clé est abandonnée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fichier de préférences %1 : les entrées qui ne se relisent pas telles qu&apos;écrites sont abandonnées : %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>écriture abandonnée à la fermeture du programme</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SinusCalibration</name>
    <message>
        <source>Paramètres de calibration sinusoïdale invalides : fréquence %1 mHz, répétitions %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SourceUnloadAtQuit</name>
    <message>
        <source>Fermeture : attente de la réponse de l&apos;appareil à l&apos;arrêt de l&apos;étalonnage…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fermeture : attente de la déconnexion de la source de données…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fermeture de HALVOREN</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SpanSpectrumPicture</name>
    <message>
        <source>Fenêtre de %1 % des points (%2 s), recouvrement de %3 %, lissage par fraction d&apos;octave : %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>oui</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>non</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SpectrumCurves</name>
    <message>
        <source>Le conteneur de données associé au noeud %1 n&apos;existe pas, la DSP ne pourra pas être calculée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>visible</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>masquée</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SpectrumNote</name>
    <message>
        <source>aucune donnée dans la plage affichée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pas de spectre, trop peu de points pour une fenêtre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pas de spectre, la taille ou le recouvrement de la fenêtre n&apos;est pas valide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pas de spectre, toutes les fenêtres contiennent des valeurs non finies (NaN ou infini)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pas de spectre, le signal est nul sur toute la plage affichée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pas de spectre, le calcul a échoué</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>moyenne de %1 segments continus, sans les trous entre eux</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>spectre à %1 Hz seulement, données à %2 Hz écartées %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>valeurs passées par le filtre d&apos;affichage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 : %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> ; </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>du %1 au %2 UTC</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n fenêtres écartées, valeurs non finies (NaN ou infini)</source>
        <translation>
            <numerusform>%n fenêtre écartée, valeurs non finies (NaN ou infini)</numerusform>
            <numerusform>%n fenêtres écartées, valeurs non finies (NaN ou infini)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n segments plus courts qu&apos;une fenêtre écartés %1</source>
        <translation>
            <numerusform>%n segment plus court qu&apos;une fenêtre écarté %1</numerusform>
            <numerusform>%n segments plus courts qu&apos;une fenêtre écartés %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n segments plus courts qu&apos;une fenêtre écartés, %1 s en tout</source>
        <translation>
            <numerusform>%n segment plus court qu&apos;une fenêtre écarté, %1 s en tout</numerusform>
            <numerusform>%n segments plus courts qu&apos;une fenêtre écartés, %1 s en tout</numerusform>
        </translation>
    </message>
    <message>
        <source>pas encore d&apos;échantillon reçu, unité encore inconnue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>voie de texte, aucun échantillon à tracer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SpectrumPatternChoice</name>
    <message>
        <source>Aucun</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SpectrumRequests</name>
    <message>
        <source>Impossible de calculer la DSP, les données associées sont nulles</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StartAcquisitionAction</name>
    <message>
        <source>Démarrer l&apos;acquisition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de démarrer l&apos;acquisition : aucune voie choisie, cochez les voies à acquérir</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de démarrer l&apos;acquisition : %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StopAcquisitionAction</name>
    <message>
        <source>Arrêter l&apos;acquisition</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SynchronizeHorizontalVisualizationAction</name>
    <message>
        <source>Synchroniser les axes de temps</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SynchronizeVerticalVisualizationAction</name>
    <message>
        <source>Synchroniser les axes des ordonnées</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TableLogMessageModel</name>
    <message>
        <source>Provenance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Source de données</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ThreadableDataSource</name>
    <message>
        <source>Le pilote n&apos;a pas créé de source de données</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TimedCalibration</name>
    <message>
        <source>Le VR7 a refusé le démarrage de l&apos;étalonnage %1 : il a répondu %2 ; l&apos;étalonnage n&apos;a pas commencé.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le VR7 a refusé l&apos;arrêt de l&apos;étalonnage : il exécute peut-être encore son excitation ; l&apos;arrêt lui sera envoyé de nouveau à la prochaine connexion.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le VR7 n&apos;a pas répondu à l&apos;arrêt de l&apos;étalonnage : il exécute peut-être encore son excitation ; l&apos;arrêt lui sera envoyé de nouveau à la prochaine connexion.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le VR7 n&apos;a pas répondu à la commande de démarrage de l&apos;étalonnage : l&apos;étalonnage n&apos;a pas commencé ; il a accepté l&apos;arrêt demandé au cas où il l&apos;aurait commencé.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le VR7 n&apos;a pas répondu à la commande de démarrage de l&apos;étalonnage et a refusé son arrêt : il exécute peut-être son excitation ; l&apos;arrêt lui sera envoyé de nouveau à la prochaine connexion.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le VR7 n&apos;a pas répondu à la commande de démarrage de l&apos;étalonnage, ni à son arrêt, la liaison restant ouverte : il exécute peut-être son excitation ; l&apos;arrêt lui sera envoyé de nouveau à la prochaine connexion.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le VR7 n&apos;a pas répondu à temps à la commande de démarrage de l&apos;étalonnage, et sa seule réponse venue après l&apos;arrêt peut être celle du démarrage : il exécute peut-être son excitation ; l&apos;arrêt lui sera envoyé de nouveau à la prochaine connexion.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le VR7 a répondu après l&apos;arrêt de l&apos;étalonnage une seule fois, peut-être au démarrage : il exécute peut-être encore son excitation ; l&apos;arrêt lui sera envoyé de nouveau à la prochaine connexion.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TimerProgressBar</name>
    <message>
        <source>Mise à jour dans %1 s</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ToastWidget</name>
    <message>
        <source>Connexion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notification message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Les autres messages de ce bandeau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fermer le message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Derniers messages</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TypedDateTimeReader</name>
    <message>
        <source>Saisir une date.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saisir une durée.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>« %1 » n&apos;est pas une date de la forme %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>« %1 » n&apos;est pas une durée de la forme %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>« %1 » n&apos;est pas entre %2 et %3.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TypedNumberReader</name>
    <message>
        <source>« %1 » n&apos;est pas un nombre entier.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>« %1 » a plus de %2 décimales.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>« %1 » est hors des limites : de %2 à %3.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saisir un nombre.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>« %1 » n&apos;est pas un nombre.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>« %1 » n&apos;est pas un nombre : un seul séparateur décimal, les milliers par groupes de trois chiffres.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>« %1 » est ambigu : « %2 » peut séparer les milliers ou les décimales. Écrire le nombre sans séparateur de milliers.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Réglage %1 = « %2 » : %3 La valeur %4 est utilisée.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>« %1 » : ce champ prend un nombre sans unité.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>« %1 » : l&apos;unité de ce champ est %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TypedTextGuard</name>
    <message>
        <source>Échap reprend %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UnselectAllGraphVisualizationAction</name>
    <message>
        <source>Annuler la sélection de tous les graphiques</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdateHealthStatesAction</name>
    <message>
        <source>Actualiser les statuts</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpscaleCurvesVisualizationAction</name>
    <message>
        <source>Activer le sur-échantillonage</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7AcquireSequence</name>
    <message>
        <source>Erreur détectée lors de l&apos;execution de la séquence de démarrage de l&apos;acquisition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Démarrage de l&apos;acquisition temps réel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Démarrage de l&apos;acquisition temps différé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le VR7 a refusé la demande d&apos;acquisition (réponse ERROR à %1) : fin de l&apos;acquisition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connexion fermée à la demande : fin de l&apos;acquisition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Acquisition incomplète : le VR7 a clos la fenêtre de temps sans ses données %1 ; son horloge a pu sauter en avant au-delà de la fin de la fenêtre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Échec de l&apos;envoi de la commande de démarrage de l&apos;acquisition</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7BaseUploadFirmwareSequence</name>
    <message>
        <source>Lecture du firmware en cours...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware chargé avec succès</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Programme de premier étage introuvable ou illisible : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le programme de premier étage %1 doit faire %2 octets, taille lue = %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Envoi des commandes d&apos;initialisation du téléchargement...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Téléchargment du firmware en cours...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Envoi commande pour sauter à l&apos;adresse 0x301000</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Téléchargment vers le VR7 terminé</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7BootMonitorNotice</name>
    <message>
        <source>Aucun logiciel interne n&apos;est installé : seul le moniteur de démarrage du VR7 répond. Les pages restent vides tant que le logiciel interne n&apos;est pas installé depuis la page « Logiciel interne ».</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7CalibrationConfigurationWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paramètre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valeur</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7CalibrationWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Périodicité</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date de la 1ère exécution</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Appliquer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jamais</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unique</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hebdomadaire</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mensuel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valeur personnalisée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MLS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sinus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L&apos;étalonnage programmé du VR7 a changé : la page garde vos valeurs, « Appliquer » les envoie.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Étalonnage programmé non appliqué</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7ClockDifferenceNotice</name>
    <message>
        <source>le VR7 est en avance de %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>le VR7 est en retard de %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L&apos;horloge du VR7 n&apos;est pas à l&apos;heure de l&apos;ordinateur : il est %1 UTC à l&apos;heure du VR7 et %2 UTC à l&apos;heure de l&apos;ordinateur (%3) ; les fenêtres de temps, les téléchargements et les dates des données suivent l&apos;heure du VR7</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7ClockStepWatch</name>
    <message>
        <source>les temps du %1 au %2 UTC reviennent une seconde fois</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rien n&apos;est daté du %1 au %2 UTC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L&apos;horloge du VR7 a sauté de %1 (voie %2) : les données suivantes sont datées à sa nouvelle heure, %3 à l&apos;heure du VR7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>les temps du %1 au %2 UTC, qui n&apos;étaient pas venus, arrivent maintenant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>les temps du %1 au %2 UTC, déjà venus, sont sautés</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7Configuration</name>
    <message>
        <source>TCP/IP, %1:%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>USB, %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RS232, %1, %2 bauds</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7ConfigurationWidget</name>
    <message>
        <source>Configuration de la connexion du VR7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paramètres de connexion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protocole</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Numéro de port</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vitesse (bds)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adresse IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port TCP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timeout (ms)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Démarrer non connecté</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7ConfigureSequence</name>
    <message>
        <source>Erreur lors de l&apos;execution de la séquence de modification de la configuration du VR7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>la configuration n&apos;a pas été appliquée au VR7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Échec de l&apos;envoi de la commande SCONF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Échec de l&apos;envoi de la commande WCONF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Échec du changement du numéro de série</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7ConnectSequence</name>
    <message>
        <source>Le firmware usine semble installé, veuillez mettre à jour le firmware.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version du firmware : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GPS non synchronisé : VR7d en phase d&apos;initialisation ou mauvaise réception du signal.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Une erreur est survenue lors de l&apos;initialisation de la connexion...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La transaction SEEDLink semble toujours en cours..., réenvoi de la commande pour quitter la transaction SEEDLink courante</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>initialisation de la connexion interrompue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Une configuration attend le redémarrage du VR7 pour être mise en service : ses voies gardent jusque-là leurs codes, leur cadence, leur unité et leur gain d&apos;avant.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le VR7 %1 a refusé l&apos;arrêt de l&apos;étalonnage %2 : il exécute peut-être encore son excitation ; l&apos;arrêt lui sera envoyé de nouveau à la prochaine connexion.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le VR7 %1 n&apos;a pas répondu à l&apos;arrêt de l&apos;étalonnage %2 : il exécute peut-être encore son excitation ; l&apos;arrêt lui sera envoyé de nouveau à la prochaine connexion.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L&apos;étalonnage %2 est arrêté sur le VR7 %1 : il n&apos;exécute plus son excitation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L&apos;étalonnage %2 est terminé de lui-même sur le VR7 %1 : sa durée est écoulée à l&apos;horloge du VR7, qui n&apos;exécute plus son excitation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Échec de l&apos;envoi de la commande BYE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Échec de l&apos;envoi de la commande %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La liaison avec le VR7 %1 a pris fin avant sa réponse à l&apos;arrêt de l&apos;étalonnage %2 : il exécute peut-être encore son excitation ; l&apos;arrêt lui sera envoyé de nouveau à la prochaine connexion.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le VR7 a refusé de donner son numéro de série</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le VR7 n&apos;a pas donné son numéro de série</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La liaison a pris fin avant que le VR7 donne son numéro de série</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 : l&apos;arrêt d&apos;étalonnage dû au VR7 %2 n&apos;a pas été envoyé ; il le sera à la prochaine connexion.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7DataSource</name>
    <message>
        <source>Impossible d&apos;installer la séquence, une séquence est déjà active</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dump Mode : acquisition en temps réel impossible</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Réinitialisation du VR7 : débrancher et rebrancher la prise USB avant de reconnecter le pilote.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Réinitialisation du VR7.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Une acquisition est déjà en cours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de lancer l&apos;opération d&apos;étalonnage, la source de données n&apos;est pas connectée.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de lancer l&apos;opération d&apos;étalonnage, une opération d&apos;étalonnage est déjà en cours.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de lancer l&apos;opération d&apos;étalonnage, type d&apos;étalonnage inconnu : %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Source de données déconnectée : impossible de changer l&apos;état de la LED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de récupérer les paramètres de calibration périodique, le VR7 n&apos;est pas connecté</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de mettre à jour les paramètres de calibration périodique, le VR7 n&apos;est pas connecté</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de redémarrer le VR7 pendant un téléchargement ou une mise à jour du logiciel interne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de redémarrer le VR7, le VR7 n&apos;est pas connecté</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur lors de l&apos;envoi de la commande pour redémarrer le VR7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de redémarrer la carte PPS pendant un téléchargement ou une mise à jour du logiciel interne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de redémarrer la carte PPS, le VR7 n&apos;est pas connecté</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur lors de l&apos;envoi de la commande pour redémarrer la carte PPS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de redémarrer la carte K4R pendant un téléchargement ou une mise à jour du logiciel interne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de redémarrer la carte K4R, le VR7 n&apos;est pas connecté</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur lors de l&apos;envoi de la commande pour redémarrer la carte K4R</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;effacer la mémoire du VR7 pendant un téléchargement ou une mise à jour du logiciel interne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;effacer la mémoire du VR7, le VR7 n&apos;est pas connecté</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de télécharger les données : le VR7 n&apos;est pas connecté ou une acquisition est en cours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de mettre à jour le firmware : le VR7 n&apos;est pas connecté ou une acquisition est en cours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware usine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Commande de calibration envoyée avec succès</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opération de calibration terminée !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connexion au VR7 impossible : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Acquisition refusée : la fenêtre de temps demandée est vide, sa durée doit atteindre une seconde</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de télécharger les données : la fenêtre de temps demandée est vide, sa durée doit atteindre une seconde</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le VR7 a répondu après le délai d&apos;attente : le changement d&apos;état de la LED a finalement été pris en compte.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>l&apos;état de la LED n&apos;a pas été changé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>la position de l&apos;aimant n&apos;a pas été lue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>la calibration périodique n&apos;a pas été mise à jour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de télécharger les données : aucune voie choisie, cochez les voies à télécharger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le VR7 a répondu après le délai d&apos;attente : la calibration périodique demandée a finalement été prise en compte.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le VR7 a répondu après le délai d&apos;attente : la configuration demandée a finalement été prise, sans être enregistrée ni suivie du redémarrage qui la met en service ; ses voies gardent leurs codes d&apos;avant jusque-là. Appliquez-la de nouveau pour l&apos;enregistrer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> (heure du VR7 : %1 UTC ; heure de l&apos;ordinateur : %2 UTC)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>échec de l&apos;envoi de la commande QPPS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>commande QPPS envoyée, réponse du VR7 invalide (somme de contrôle)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>commande QPPS envoyée, aucune réponse du VR7 en %1 ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>commande QPPS envoyée, réponse du VR7 illisible : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le VR7 n&apos;a pas répondu à la commande SeedLink %1 qui ouvre le flux de données de l&apos;étalonnage : l&apos;étalonnage n&apos;a pas commencé.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de télécharger les données : la fenêtre de temps demandée commence le %1 UTC, après l&apos;heure du VR7 ; le VR7 n&apos;en a encore rien enregistré</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La fenêtre de temps se termine %1, après l&apos;heure du VR7 : le VR7 enverra ses derniers enregistrements à mesure qu&apos;il les enregistrera, le téléchargement dure jusque-là</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>États de santé indisponibles : le VR7 n&apos;a pas de logiciel interne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Échec de l&apos;envoi de la commande pour changer l&apos;état de la LED.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Échec de l&apos;envoi de la commande de mise à jour de la position de l&apos;aimant.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Échec de l&apos;envoi de la commande pour récupérer les paramètres de calibration périodique.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Échec de la mise à jour de la calibration périodique.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Échec de l&apos;envoi de la commande pour effacer les données du VR7.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Échec de l&apos;envoi de la commande pour effacer la mémoire du VR7.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Étalonnage non lancé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Acquisition différée non lancée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Téléchargement non lancé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>commande QPPS envoyée, le VR7 a répondu par une erreur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Téléchargement non lancé : la liaison avec le VR7 a été perdue avant la réponse au sujet du fichier de sortie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>le téléchargement n&apos;a pas été lancé</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7DeviceClock</name>
    <message>
        <source>le %1 UTC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>le %1 UTC à l&apos;heure du VR7 (le %2 UTC à l&apos;heure de l&apos;ordinateur)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>le %1 UTC à l&apos;heure du VR7</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7DeviceManager</name>
    <message>
        <source>Impossible d&apos;ouvrir la connexion : aucune configuration de connexion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fermeture de la connexion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;arrêter la connexion : connexion non initialisée !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;envoyer une commande vide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;envoyer la commande %1 : connexion non initialisée !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;envoyer la commande %1 : device déconnecté !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tentative de réenvoi de la commande, %1 essais restant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire l&apos;octet : connexion non initialisée !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Commande %1 non envoyée : le VR7 n&apos;a pas de logiciel interne, seul son moniteur de démarrage répond</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Liaison avec le VR7 perdue : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Échec de l&apos;envoi de la commande</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Échec de l&apos;écriture de l&apos;octet</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7DeviceTimeQuestion</name>
    <message>
        <source>%1 : le VR7 n&apos;a pas donné son heure (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le VR7 n&apos;a pas donné son heure (%1) : le début proposé suit l&apos;heure de l&apos;ordinateur</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7DownloadDataSequence</name>
    <message>
        <source>Envoi de la commande de téléchargement de la plage de temps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Téléchargement des données en cours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur détectée lors du téléchargement des données</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Téléchargement des données demandé pour les canaux %1 sur la plage de temps  [%2 - %3]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fin du téléchargement des données</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 : %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 enregistrements écrits dans %2 (%3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>aucune donnée dans la fenêtre [%1 - %2], %3 n&apos;a pas été écrit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>aucun enregistrement reçu, %1 n&apos;a pas été écrit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 enregistrements endommagés ignorés : le VR7 les conserve, téléchargez de nouveau la plage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>téléchargez de nouveau la plage pour la compléter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Téléchargement terminé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;ouvrir le fichier de sortie %1 pour écrire les données miniSEED : %2 ; rien n&apos;a été demandé au VR7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 : %2 du %3 au %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Téléchargement interrompu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 : impossible d&apos;écrire le fichier de sortie %2 : %3 ; il n&apos;a pas été modifié, les données restent dans le VR7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connexion fermée à la demande : téléchargement annulé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Téléchargement arrêté à la demande</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 enregistrements écrits dans le fichier partiel %2 (%3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>les données restent dans le VR7 : téléchargez de nouveau la plage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>du %1 au %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dont %1 répètent les temps %2, l&apos;horloge du VR7 ayant reculé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>aucune donnée %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Téléchargement incomplet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>le VR7 a clos la fenêtre de temps sans ses données %1 ; son horloge a pu sauter en avant au-delà de la fin de la fenêtre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Téléchargement interrompu, liaison avec le VR7 perdue (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>la mémoire du VR7 ne tient pas le début de la fenêtre de temps : aucune donnée %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 n&apos;a pas été remplacé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>la mémoire du VR7 ne tient pas la fin de la fenêtre de temps : aucune donnée %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Téléchargement non lancé : le VR7 n&apos;a pas répondu à la commande SeedLink %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7DownloadFile</name>
    <message>
        <source>%1 (partiel)%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (partiel %2)%3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7FirmwareImage</name>
    <message>
        <source>il ne peut pas être lu (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fichier firmware %1 refusé : %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%1 octets, trop petit pour un firmware du VR7 (%2 octets au moins)</source>
        <translation>
            <numerusform>%1 octet, trop petit pour un firmware du VR7 (%2 octets au moins)</numerusform>
            <numerusform>%1 octets, trop petit pour un firmware du VR7 (%2 octets au moins)</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 octets, trop volumineux pour un firmware du VR7 (%2 octets au plus)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ce n&apos;est pas un firmware du VR7 : il ne commence pas par les vecteurs d&apos;exception du microcontrôleur</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7FirmwareWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mise à jour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Installer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mise à jour du logiciel interne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur lors du téléchargement du logiciel interne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fichier refusé : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mise à jour du logiciel interne interrompue : connexion fermée à la demande</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Êtes-vous sûr de vouloir mettre à jour le logiciel interne du VR7 avec ce fichier (%1 octets) ?
%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7FrameManager</name>
    <message>
        <source>VR7 &lt;&lt; %1 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trame non valide : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Somme de contrôle invalide, trame ignorée : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La trame $PVR7CONF n&apos;est pas valide : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La trame $PVR7STAT n&apos;est pas valide : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La trame $PVR7FLASH n&apos;est pas valide : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La trame $PVR7PPS n&apos;est pas valide : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La trame $PVR7PERCAL n&apos;est pas valide : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La trame $PVR7ID n&apos;est pas valide : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La trame $PVR7ADCENV n&apos;est pas valide : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur : %1 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La trame $PVR7FWCKSUM n&apos;est pas valide : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trame non traitée : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Somme de contrôle de la trame SEEDLink non valide !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Problème de décodage du paquet MSRecord : %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aucune données dans la trame de log periodique</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La trame devrait retourner le mode dump...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le VR7 fonctionne en mode DUMP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type d&apos;étalonnage inconnu ou non supporté pour l&apos;étalonnage périodique : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VR7 &lt;&lt; %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Commande %1 refusée : la valeur « %2 » contient un caractère réservé du protocole</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enregistrement miniSEED ignoré : %1 échantillons décodés pour %2 annoncés</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aucune donnée d&apos;échantillon dans ce paquet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format de données inconnu : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sensibilité de la voie %1 incalculable (gain nul ou non numérique) : valeurs brutes en lsb</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aucune</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Système</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prochaine calibration programmée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Active</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Débit RS232</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 bds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uptime</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Numéro de série</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version Firmware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contrôle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact bobine-aimant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Non</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oui</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ouverture capot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fermé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ouvert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tension d&apos;alimentation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 V</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Température</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 °C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pression atmosphérique</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 hPa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Température interne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entrée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pression</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dérivée de pression</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gain ADC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gain électrique</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fréquence d&apos;échantillonage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Datation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delta UTC/GPS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Trimble</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Déphasage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date dernier statut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nombre de satellites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GPS synchronisé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mémoire</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compteur de détection d’évènements</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page en cours de lecture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nombre d’erreurs de lecture de page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nombre d’erreurs de programmation de page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nombre d’erreurs d’effacement de bloc</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Numéro de page en cours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Numéro de bloc en cours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Numéro de séquence SEEDlink</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contrôle d&apos;intégrité Steim de la trame SEEDLink non valide !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paquets SEEDLink perdus : %1, avant le paquet %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inconnu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valide</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Tampon de réception saturé : %n octets inexploitables ont été supprimés</source>
        <translation>
            <numerusform>Tampon de réception saturé : %n octet inexploitable a été supprimé</numerusform>
            <numerusform>Tampon de réception saturé : %n octets inexploitables ont été supprimés</numerusform>
        </translation>
    </message>
    <message>
        <source>Échec du décodage Steim de la trame SEEDLink !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Échec de l&apos;écriture de la trame miniSEED dans le fichier de sortie : %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7InternalConfigurationFile</name>
    <message>
        <source>Le fichier %1 n&apos;est pas un fichier ini valide.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de lire le fichier %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire le fichier %1 : %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7InternalConfigurationWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fréquence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unité</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sensibilité</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gain nominal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Identifiants station</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Réseau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Station</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Localisation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fonctionnement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RS232</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Balise</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Numéro de série</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lire</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Appliquer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Charger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sauvegarder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pression</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dérivée de pression</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pression atmosphérique</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Température</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configuration du VR7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La configuration n&apos;a pas été appliquée au VR7.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Activée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Désactivée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le changement d&apos;état de la LED n&apos;a pas été pris en compte par le VR7.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sauvegarder la configuration du VR7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fichier ini (*.ini)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La configuration n&apos;a pas été sauvegardée : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Charger une configuration du VR7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La configuration n&apos;a pas été chargée : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Valeurs refusées, remplacées par les valeurs par défaut :
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le VR7 n&apos;a pas répondu dans le délai d&apos;attente : il a peut-être pris la configuration, mais ne l&apos;a pas mise en service (il n&apos;a pas redémarré). Appliquez-la de nouveau pour l&apos;enregistrer et la mettre en service.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La configuration du VR7 a changé : la page garde vos valeurs, « Lire » montre celles du VR7.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configuration sauvegardée dans %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sauvegarde de la configuration dans %1 en cours…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chargement de la configuration depuis %1 en cours…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configuration chargée depuis %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La configuration de %1 n&apos;est pas chargée : la page ne montre plus de VR7.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configuration du VR7 %1 saisie ou chargée sur sa page Configuration, non appliquée</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7InternalWidget</name>
    <message>
        <source>Gestion VR7D</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logiciel interne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redémarrage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position de l&apos;aimant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gestion
mémoire</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Étalonnage
programmé</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7MLSCalibrationConfigurationWidget</name>
    <message>
        <source>Ordre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amplitude</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Répétition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> répétitions</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7MagnetPositionWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position de l&apos;aimant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ajustement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aimant en butée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aimant en position normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ajustement de l&apos;aimant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dévisser l&apos;aimant jusqu&apos;a ce que l&apos;indicateur soit vert, puis cliquez sur OK.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dévisser l&apos;aimant jusqu&apos;a ce que l&apos;indicateur soit rouge, puis cliquez sur OK.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dévisser l&apos;aimant d&apos;un demi-tour, puis cliquez sur OK.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>En attente de l&apos;état de l&apos;aimant...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La position de l&apos;aimant n&apos;a pas été reçue...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L&apos;aimant est toujours en butée, la procédure doit être récommencée.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La position de l&apos;aimant est correcte.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7MemoryWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Effacer les données</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ré-initialisation usine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Téléchargement des données MiniSeed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date de début</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Durée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> h</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chemin de sortie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sélection des voies à télécharger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Télécharger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fichier miniSEED de sortie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fichier miniSEED (*.mseed)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Effacement des données</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voulez-vous effacer les données enregistrées dans la mémoire du VR7 ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Effacement du logiciel interne</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voulez-vous écraser la mémoire interne du capteur ? Celui-ci ne pourra plus fonctionner après cette opération.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fichier existant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Téléchargement non lancé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choisissez le fichier miniSEED de sortie.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le chemin de sortie doit être complet (depuis la racine).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le chemin de sortie est un dossier : ajoutez-y le nom du fichier.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le dossier du fichier de sortie n&apos;existe pas.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Téléchargement de la mémoire du VR7 dans %1 (en cours)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Début proposé à l&apos;heure du VR7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Début proposé à l&apos;heure de l&apos;ordinateur (heure du VR7 inconnue)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Écrasement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Après cette opération, vous devrez refaire une programmation usine qui nécessite un utilitaire spécial. Êtes-vous sûr ?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7MiniSeedRecord</name>
    <message>
        <source>erreur générique non spécifiée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>données de type non SEED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>taille des données non valide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>taille de la données SEED non valide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>format d&apos;encodage inconnu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>flag de compression steim non valide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>erreur inconnue</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7OperatorEnd</name>
    <message>
        <source>Connexion fermée à la demande : %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7OwedCalibrationStops</name>
    <message>
        <source>que la fin du programme avait interrompu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>laissé en cours à la fermeture de la liaison</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>laissé en cours après un arrêt refusé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>laissé en cours après un arrêt sans réponse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>que la perte de la liaison avait interrompu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le fichier de réglages %1 ne peut pas être écrit : les arrêts d&apos;étalonnage dus aux VR7 n&apos;y sont plus tenus et ne sont gardés que jusqu&apos;à la fin du programme ; un VR7 dont l&apos;étalonnage est interrompu ensuite ne recevra pas son arrêt après un redémarrage du programme.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7RebootWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date du dernier redémarrage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Temps écoulé depuis le dernier redémarrage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Réinitialiser le VR7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Réinitialiser la carte PPS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Réinitialiser la carte K4R</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redémarrage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Êtes-vous sûr de vouloir réinitialiser le VR7 ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Êtes-vous sûr de vouloir réinitialiser la carte PPS ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Êtes-vous sûr de vouloir réinitialiser la carte K4R ?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7RecordTimeLine</name>
    <message>
        <source>%1 s en avant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 s en arrière</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7Sequence</name>
    <message>
        <source>méthode dump state non implémentée pour la séquence courante</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ouverture de la transaction SEEDLink</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sélection des canaux</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Commande %1 envoyée, réponse du VR7 invalide (somme de contrôle)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Commande %1 envoyée, aucune réponse du VR7 en %2 ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Échec de l&apos;ouverture de la transaction SEEDLink</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Échec de l&apos;ouverture de la sélection des canaux</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7SerialDevice</name>
    <message>
        <source>Numéro de produit non disponible.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Numéro de vendeur non disponible.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le logiciel interne du VR7 ne semble pas installé.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Identifiant produit et vendeur inconnu !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;ouvrir la connexion sur le port série</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connexion sur le port série réussie</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur : echec de l&apos;écriture de la commande %1 sur le port série !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nombre de bits écrit (%1) différents du nombre de bits de la commande a écrire (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur : Temps écoulé pour la commande %1 !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 &gt;&gt; Commande envoyée : %2 </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur : Temps écoulé pour l&apos;écriture de l&apos;octet !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur sur le port série : %1(%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>port série %1 introuvable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>port série %1 occupé par un autre programme ou accès refusé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>port série %1 perdu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>port série %1 débranché</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7SinusCalibrationConfigurationWidget</name>
    <message>
        <source>Fréquence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amplitude</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Répétition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> répétitions</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7StreamLagWatch</name>
    <message>
        <source>La liaison avec le VR7 est trop lente pour la fréquence d&apos;échantillonnage de %1 Hz : ses enregistrements arrivent de plus en plus tard (voie %2, %3 s de retard sur son horloge) ; choisissez une fréquence plus basse ou une liaison plus rapide</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7StreamWatchdog</name>
    <message>
        <source>Le VR7 envoie de nouveau des données, après %1 s de silence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fin de la fenêtre de temps atteinte : le VR7 la clôt quand les enregistrements de ses voies lentes qui la couvrent sont complets (voies attendues : %1, au plus tard %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le VR7 n&apos;envoie rien : son horloge n&apos;a pas encore atteint la fenêtre de temps, qui commence %1 ; il enverra ses enregistrements à mesure qu&apos;il les enregistrera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L&apos;heure du VR7 est inconnue : s&apos;il n&apos;a pas encore atteint la fenêtre de temps commençant le %1 UTC, il enverra ses enregistrements à mesure qu&apos;il les enregistrera</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aucune donnée reçue du VR7 depuis le %1 UTC (heure de l&apos;ordinateur) : l&apos;appareil ne répond plus ou la liaison est coupée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La fenêtre de temps commence %1, que l&apos;horloge du VR7 a déjà atteint : il l&apos;envoie de sa mémoire sans attendre l&apos;heure de l&apos;ordinateur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La fenêtre de temps commence %1, après l&apos;heure du VR7 : le VR7 enverra ses enregistrements à mesure qu&apos;il les enregistrera</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7TcpDevice</name>
    <message>
        <source>Erreur : echec de l&apos;écriture de la commande %1 sur la connexion TCP/IP !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nombre de bits écrit (%1) différents du nombre de bits de la commande a écrire (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur : Temps écoulé pour la commande %1 !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1:%2 &gt;&gt; Commande envoyée : %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L&apos;opération d&apos;écriture octet par octet par n&apos;est pas implémentée pour le mode TCP/IP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>connexion refusée par %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>hôte %1 introuvable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>connexion fermée par %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>réseau inaccessible vers %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>pas de réponse de %1:%2 en %3 ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur de connnexion : %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7UploadFirmwareSequence</name>
    <message>
        <source>Checksum calculé = %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lecture du firmware en cours...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arrêt des opérations de numérisation...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfert du firmware vers la zone principale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur détectée lors de l&apos;upload du firmware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfert du firmware fini</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transfert de la page %1/%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calcul de la somme de contrôle du firmware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calcul de la somme du contrôle du firmware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La somme de contrôle du firmware n&apos;a pas été reçue...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Les sommes de de contrôle diffèrents, HALVOREN=%1, VR7=%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>le logiciel interne n&apos;a pas été installé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Échec de l&apos;upload du bloc %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Échec de l&apos;arrêt des opérations de numérisation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Échec du transfet de la page %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Échec du calcul du checksum du firmware</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7Utils</name>
    <message>
        <source>%1 an</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ans</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 jour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 jours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 heure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 heures</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 sec</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VR7WindowCoverage</name>
    <message>
        <source>du %1 au %2 UTC (voies %3, à l&apos;heure du VR7)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ValidationManager</name>
    <message>
        <source>Résumé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DSP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Résultats</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type de l&apos;étallonage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paramètre de l&apos;étallonage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Commentaires</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status de validation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;utiliser les préférences car son pointeur vaut null</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de créer les validations : le gestionnaire de données ou le contrôleur de visualisation vaut null</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de sauvegarder une validation null</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de sauvegarder la validation %1 : le gestionnaire de données vaut null</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de sauvegarder une validation (%1) qui ne contient pas de donnée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (localisation %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>étalonnage %1 commencé le %2 UTC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>inconnu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>aucune donnée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fichier %1, %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>impossible de remplacer la sauvegarde existante (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>impossible de mettre la sauvegarde en place (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>création du dossier %1 impossible : %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de générer le document %1 : %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tracé en %1 avec la sensibilité %2 choisies par l&apos;opérateur ; données enregistrées en %3 avec la sensibilité %4 de l&apos;appareil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date d&apos;execution : %1/%2/%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Canal : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Station : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> répétitions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date de début</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Durée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fréquence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amplitude</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Répétitions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Numériseur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ordre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>oui</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>non</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 : %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Courbe tracée à travers le filtre d&apos;affichage choisi par l&apos;opérateur</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L&apos;étalonnage précédent (%1 - %2 UTC) n&apos;a pas été enregistré : il ne peut plus l&apos;être, l&apos;étalonnage qui vient de se terminer le remplace.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aucune validation dans ce rapport</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de récupérer la description de la validation %1 : le fichier %2 n&apos;existe pas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aucun rapport n&apos;a été écrit : les validations choisies ne sont plus dans le dossier de sauvegarde, supprimées par un autre programme (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n validation(s) choisie(s) ne sont plus dans le dossier de sauvegarde, supprimées par un autre programme, et manquent au rapport %1 : %2</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Échec de la sauvegarde de la validation %1 : %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ValidationSelectionDialog</name>
    <message>
        <source>Sélectionner des validations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exporter</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ValidationSource</name>
    <message>
        <source>Aucun étalonnage n&apos;a été mené à son terme : il n&apos;y a pas de validation à enregistrer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L&apos;appareil n&apos;a pas annoncé le début et la fin des données de l&apos;étalonnage : il n&apos;y a pas de validation à enregistrer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La source de données a changé depuis l&apos;étalonnage : ses données ne sont plus celles de l&apos;appareil étalonné.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L&apos;étalonnage ne portait sur aucune voie : il n&apos;y a pas de validation à enregistrer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Les données de la voie %1 pendant l&apos;étalonnage (%2 - %3 UTC) ne sont plus toutes disponibles, ou pas encore toutes reçues : la validation ne peut pas être enregistrée.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Il manque les échantillons du %1 au %2 UTC.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Il manque des échantillons en %1 endroits, le premier du %2 au %3 UTC.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Les données de la voie %1 pendant l&apos;étalonnage (%2 - %3 UTC) ne sont pas toutes arrivées avant la fermeture de la liaison qui les apportait : elles ne viendront plus, la validation ne peut pas être enregistrée.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ValidationWidget</name>
    <message>
        <source>Validation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enregistrement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Commentaires :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Validé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Générer un rapport</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enregistrer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La validation n&apos;a pas été enregistrée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La validation a été modifiée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La validation a été enregistrée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sauvegarde de la validation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Les validations suivantes n&apos;ont pas pu être enregistrées :
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aucun étalonnage n&apos;a été mené à son terme : il n&apos;y a pas de validation à enregistrer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L&apos;étalonnage %1 n&apos;a pas été mené à son terme : il n&apos;y a pas de validation à enregistrer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Une sauvegarde existe déjà pour la validation %1 (%2). Voulez-vous l&apos;écraser ?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Étalonnage non lancé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enregistrement de la validation en cours</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Validations non enregistrées, abandonnées à la fermeture de HALVOREN : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La validation a déjà été enregistrée et n&apos;a pas changé depuis : il n&apos;y a rien de nouveau à enregistrer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La validation n&apos;a pas été enregistrée : la sauvegarde précédente est conservée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La validation n&apos;a été enregistrée qu&apos;en partie : la sauvegarde précédente est conservée pour %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exécution</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Échec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>État de la validation :  Non enregistrée</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VisualizationAction</name>
    <message>
        <source>Impossible d&apos;associer un controller de visualisation NULL à l&apos;action manager</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VisualizationController</name>
    <message>
        <source>Impossible d&apos;utiliser les préférences car son pointeur est nul</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La voie %1 a atteint la limite de nombre de point</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de synchroniser verticalement une des voies n&apos;a pas d&apos;unité</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de modifier la vue, paramètre &apos;tstart&apos; non valide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de modifier la vue, paramètre &apos;tend&apos; non valide</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de modifier la vue, paramètre &apos;tend&apos; inferieur à &apos;tstart&apos;, tstart=%1, tend=%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de mettre à jour la visu, les données associées au noeud %1 sont nulles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de faire un zoom sur un graphique qui ne contient pas de données</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de déterminer les voies provenant d&apos;une source de données car le manager de données vaut null</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de déterminer les voies provenants de fichier de donnée: le manager de données vaut null</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de déterminer correctement les noeuds synchronizables avec l&apos;état d&apos;acquisition: %1 et les paramètres d&apos;acquisition:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;évaluer le tEnd: les données associées au noeud %1 sont nulles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de calculer les bornes des données associées aux noeux demandés: le manager de données vaut null</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>La voie %1 a atteint la limite de nombre de point : %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Les données de %1 arrivent datées avant celles reçues (l&apos;horloge de la source a reculé) : la vue en direct les suit, et laisse de côté celles reçues du %2 au %3 (UTC)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VisualizationPlotWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;attribuer un controller de visualisation qui vaut NULL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aucun DataSourceNode attachée au noeud d&apos;id %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Afficher les détails de la voie</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VisualizationWidget</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Barre d&apos;outils de visualisation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de supprimer les curseurs de la visu, le graphique associé au noeud %1 n&apos;existe pas...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de supprimer l&apos;active curseur de la visu, le graphique associé au noeud %1 n&apos;existe pas...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de supprimer le curseur actif de la visu, le graphique associé au noeud %1 n&apos;existe pas...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible de créer une image pour le noeud d&apos;identifiant %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WriteFailureCause</name>
    <message>
        <source>création du dossier %1 impossible : %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ouverture impossible : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>écriture impossible : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>système de fichiers en lecture seule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>permission refusée</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>plus de place sur le disque</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>quota de disque dépassé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>taille de fichier maximale atteinte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fichier ou dossier introuvable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>un élément du chemin n&apos;est pas un dossier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>le chemin désigne un dossier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>erreur d&apos;entrée-sortie du disque</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>trop de fichiers ouverts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nom de fichier trop long</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cause inconnue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>trop de liens symboliques</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fichier verrouillé par un autre programme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fichier occupé par le système (monté ou en service)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fichier sur un autre système de fichiers que son dossier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fichier d&apos;un programme en cours d&apos;exécution</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>opération refusée par le système de fichiers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>opération non prise en charge par le système de fichiers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>aucun programme ni périphérique ne reçoit les données</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>le programme qui recevait les données s&apos;est arrêté</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>erreur du système n° %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 est un lien symbolique d&apos;un autre compte, dans un dossier où tous les comptes peuvent écrire : il n&apos;est pas suivi</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WriteFaultTracker</name>
    <message>
        <source>L&apos;écriture du fichier %1 fonctionne de nouveau : %2 paquets perdus (%3 échantillons)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L&apos;écriture du fichier %1 fonctionne de nouveau : %2 paquets perdus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Échec de l&apos;écriture du fichier %1 (%2) : l&apos;enregistrement est en erreur, les données sont perdues jusqu&apos;au retour de l&apos;écriture</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WriteTarget</name>
    <message>
        <source>ouverture impossible : le chemin désigne une socket, pas un fichier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lecture impossible : le chemin désigne un tube (FIFO), pas un fichier</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lecture impossible : le chemin désigne un périphérique, pas un fichier</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WriterHealthState</name>
    <message>
        <source>Impossible d&apos;écrire dans le fichier %1 non ouvert le packet d&apos;indentifiant %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire dans le fichier %1 sans droit d&apos;écriture le packet d&apos;indentifiant %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WriterMSeed</name>
    <message>
        <source>Le fichier %1 n&apos;existe plus à son emplacement : il est recréé avec ses dossiers et les données qu&apos;il contenait</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Les données du fichier %1 n&apos;ont pu être toutes recopiées</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;écrire le paquet d&apos;identifiant %1 : le fichier %2 n&apos;est pas ouvert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erreur d&apos;écriture du paquet miniSEED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Échec de l&apos;ouverture du fichier %1 en écriture</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WriterZelvo</name>
    <message>
        <source>Impossible d&apos;écrire un ficher Zelvo sans donnée : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>code d&apos;erreur %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ZoomDefaultVisualizationAction</name>
    <message>
        <source>Revenir au zoom par défaut</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ZoomInHorizontalVisualizationAction</name>
    <message>
        <source>Zoomer horizontalement</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ZoomInVerticalVisualizationAction</name>
    <message>
        <source>Zoomer verticalement</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ZoomOutHorizontalVisualizationAction</name>
    <message>
        <source>Dézoomer horizontalement</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ZoomOutVerticalVisualizationAction</name>
    <message>
        <source>Dézoomer verticalement</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
