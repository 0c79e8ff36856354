<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="fr">
<context>
    <name>AboutDialog</name>
    <message>
        <source>A propos de Halvoren...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>développé par</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Halvoren est un logiciel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version de Halvoren : %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aucun pilote chargé</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pilotes chargés :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>    %1, version %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version de Qt : %1</source>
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
        <source>Erreur lors de la copie de la configuration</source>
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
</context>
<context>
    <name>HalvorenApplication</name>
    <message>
        <source>Impossible d&apos;écrire le journal %1 : son dossier n&apos;est pas accessible en écriture</source>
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
        <source>A propos</source>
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
        <source>Sources de données récentes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Langues</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sélection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connexion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Etat de santés</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DSP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Validation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Le changement de langue s&apos;effectuera au prochain démarrage de HALVOREN</source>
        <translation type="unfinished"></translation>
    </message>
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
    <message>
        <source>Connexion - %1 - %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;ouvrir des fichiers car le controleur de fichier est nul</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Impossible d&apos;ouvrir le fichier %1 : fichier inexistant</source>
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
</context>
</TS>
