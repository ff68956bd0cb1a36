<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>quillcast::AboutWindow</name>
    <message>
        <source>Version %1.%2.%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillcast is a semi-autonomous tool to help authors submit articles to article directories using the Article Dashboard© script. The AD site list is obtained from the</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hollowby Web Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Instructions:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1. Click the Configure Article button and add paste the appropriate bits of your article in their respective fields.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2. Make sure the list of AD sites has entries. If it is empty, click the Refresh List button. If nothing happens, the web site may be down; check by browsing to %1. If the site is up but the list stays empty, contact Hollowby through the Contact section of the Hollowby forum. The list updates itself every 30 days.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3. Now that you have the list of AD sites and your article details pasted in the aproppriate pages, click the Next Site button. Login (or create an account if you don&apos;t have one), and go to the article submission page. When the software detects an Article Submission page, it will automagically paste your data in the appropriate fields.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4. It is your responsibility to select the Appropriate Pen Name and Category for your article. Please review all the information before clicking the web page&apos;s Submit button.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If you like the software and feel it is a valuable tool, please leave the &quot;Submitted by Quillcast&quot; link in the resource box or at the very least link to the tool from your web site.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Privacy Notice: Your privacy is important. No identifying information is automatically transmitted by this program without your consent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;System Info...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copyright ©</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Provided free of charge by %1</source>
        <extracomment>%1 is the maker&apos;s name, shown as a link; the text before it stands before the link.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillcast::AccountsExport</name>
    <message>
        <source>confirmed by the site on %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sign-up not sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sent, no answer seen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>refused by the site: %1; the common password serves this site</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Made by Quillcast for the sign-up on %1; %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillcast::AccountsWindow</name>
    <message>
        <source>Cannot be read on this computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data folder came from another computer or user account: this password cannot be unlocked here. The entry is kept.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The site answered the sign-up; the login page gets this password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign-up not sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The password was filled into the sign-up page, which was not sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sent, no answer seen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sign-up went to the site; no answer was seen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refused: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The site refused the sign-up: %1
The common password serves this site.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sign-up failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Site Accounts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The clipboard no longer holds the password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Quillcast makes a password of its own for each new site you sign up at. Passwords are never shown here: Copy Password puts one on the clipboard for %n second(s).</source>
        <translation>
            <numerusform>Quillcast makes a password of its own for each new site you sign up at. Passwords are never shown here: Copy Password puts one on the clipboard for %n second.</numerusform>
            <numerusform>Quillcast makes a password of its own for each new site you sign up at. Passwords are never shown here: Copy Password puts one on the clipboard for %n seconds.</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Sites:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Site</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Made</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Each site Quillcast made a password for, newest first: the user name, when the password was made and where the sign-up stands.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No site has a password of its own yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Copy Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Puts the selected site&apos;s password on the clipboard for %n second(s).</source>
        <translation>
            <numerusform>Puts the selected site&apos;s password on the clipboard for %n second.</numerusform>
            <numerusform>Puts the selected site&apos;s password on the clipboard for %n seconds.</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Export for a Password Manager...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saves the sites, user names and passwords as a CSV file a password manager such as KeePassXC imports.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;lose</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Closes the list of site accounts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n entry(s) of the store could not be read and were put into %1.</source>
        <translation>
            <numerusform>%n entry of the store could not be read and was put into %1.</numerusform>
            <numerusform>%n entries of the store could not be read and were put into %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Copied the password of %1. The clipboard forgets it in %n second(s).</source>
        <translation>
            <numerusform>Copied the password of %1. The clipboard forgets it in %n second.</numerusform>
            <numerusform>Copied the password of %1. The clipboard forgets it in %n seconds.</numerusform>
        </translation>
    </message>
    <message>
        <source>Export for a Password Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>The file will hold the passwords of %n site(s) in the clear. Anyone who can read it can log in to those sites as you.

Import it into your password manager, then delete it.

Export the passwords?</source>
        <translation>
            <numerusform>The file will hold the passwords of %n site in the clear. Anyone who can read it can log in to those sites as you.

Import it into your password manager, then delete it.

Export the passwords?</numerusform>
            <numerusform>The file will hold the passwords of %n sites in the clear. Anyone who can read it can log in to those sites as you.

Import it into your password manager, then delete it.

Export the passwords?</numerusform>
        </translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>The passwords of %n site(s) were saved to %1.</source>
        <translation>
            <numerusform>The password of %n site was saved to %1.</numerusform>
            <numerusform>The passwords of %n sites were saved to %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The passwords of %n site(s) cannot be read on this computer and are not in the file.</source>
        <translation>
            <numerusform>The password of %n site cannot be read on this computer and is not in the file.</numerusform>
            <numerusform>The passwords of %n sites cannot be read on this computer and are not in the file.</numerusform>
        </translation>
    </message>
    <message>
        <source>Delete the file once your password manager has imported it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The passwords could not be saved to %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillcast::App</name>
    <message>
        <source>Hmm. For some reason the XML file was not loaded.<byte value="xd"/>
Please press the Configure Article button and refresh the list.<byte value="xd"/>
If you still get this error, report this bug at<byte value="xd"/>
</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>The site list holds at most %1 sites: %n site(s) were left out.</source>
        <translation>
            <numerusform>The site list holds at most %1 sites: %n site was left out.</numerusform>
            <numerusform>The site list holds at most %1 sites: %n sites were left out.</numerusform>
        </translation>
    </message>
    <message>
        <source>Reason: the server answered with HTTP status %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reason: the server refused the connection.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reason: the server&apos;s name could not be found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reason: the server took too long to answer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reason: the file is larger than a list of sites can be.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reason: the connection to the server failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reason: the feed lists no site.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reason: the file that came is not a feed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>The feed lists %n site(s) you removed; they stay out (Sites &gt; Removed Sites in Configure Article brings them back).</source>
        <translation>
            <numerusform>The feed lists %n site you removed; it stays out (Sites &gt; Removed Sites in Configure Article brings it back).</numerusform>
            <numerusform>The feed lists %n sites you removed; they stay out (Sites &gt; Removed Sites in Configure Article brings them back).</numerusform>
        </translation>
    </message>
    <message>
        <source>The article has changes that are not saved.
Save them before Quillcast closes?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The registration details have changes that are not saved.
Save them before Quillcast closes?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The article and the registration details have changes that are not saved.
Save them before Quillcast closes?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The site list has changes that are not saved.
Save them before Quillcast closes?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The article and the site list have changes that are not saved.
Save them before Quillcast closes?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The registration details and the site list have changes that are not saved.
Save them before Quillcast closes?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The article, the registration details and the site list have changes that are not saved.
Save them before Quillcast closes?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pages were filled with the article&apos;s changes that are not saved. With %1, the text those pages got is kept only as a version of the article (Articles &gt; Versions Sent in Configure Article).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillcast::ArticleChooser</name>
    <message>
        <source>&amp;Article:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The articles you have written, newest first, with the number of sites each was submitted to; the one chosen is the article pages are filled with</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arti&amp;cles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A new article, a copy of this one, deleting it, the texts sites got unsaved, and the record of every article</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;New Article</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Duplicate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>De&amp;lete Article...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Versions Sent...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record of &amp;All Articles...</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%1 (%n site(s))</source>
        <extracomment>An article in the editor&apos;s list: its title, then how many sites it was submitted to.</extracomment>
        <translation>
            <numerusform>%1 (%n site)</numerusform>
            <numerusform>%1 (%n sites)</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, made %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillcast::ArticleEditor</name>
    <message>
        <source>Configure Quillcast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Article Dashboards sites list:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total number of sites:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Refresh List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tip: If you leave off submitting articles halfway through the list, simply find the last site you submitted to in the list and double click it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can remove sites from the list by clicking on them once and pressing Delete.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Article Title:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Article Summary:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Article Body:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resource Box:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Added after it:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keywords:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Length</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Si&amp;tes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next &amp;Unsubmitted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Check Sites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Remove Dead Sites...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Export Journal...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save &amp;&amp; Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ca&amp;ncel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Submitted: %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not save &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to delete %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm Delete?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Re&amp;moved Sites...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F&amp;ilter:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replaces the site list with the newest list of sites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The article&apos;s title, as the sites publish it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A short summary of the article</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The article&apos;s text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A few lines about the author, published after the article</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Words the article is found by, separated by commas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saves the article and the site list, and closes the window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Closes the window without saving the changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shows only the sites whose address holds the typed text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tools for the site list: the next unsubmitted site, checking the sites, removing dead ones, the removed sites, exporting the journal</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillcast::ArticleLibrary</name>
    <message>
        <source>The library&apos;s index was missing or damaged: it was made again from the articles.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The article files were changed outside Quillcast: they are kept as an article of their own, and the article you had is kept too.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(article without a title)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The article &quot;%1&quot; has changes that are not saved.
Save them before you go to another article?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the article &quot;%1&quot;?
Its texts are removed from the library; the journal keeps the record of the sites it went to.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The library of articles could not be written: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The text this page got could not be kept: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillcast::ArticleVersions</name>
    <message>
        <source>Could not read %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not make a folder in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not rename a folder in %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillcast::ArticleVersionsDialog</name>
    <message>
        <source>Versions Sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No site has received a text of this article that was not saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The texts sites received while the article was not saved, newest first</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When and to which site this version went</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Puts this version&apos;s texts into the article as changes not yet saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Make an Article of It</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Makes a new article of this version&apos;s texts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Versions:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Title:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Summary:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Body:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R&amp;esource Box:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Keywords:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sent t&amp;o:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(no title)</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%1 — sent to %n site(s)</source>
        <translation>
            <numerusform>%1 — sent to %n site</numerusform>
            <numerusform>%1 — sent to %n sites</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillcast::CommandLine</name>
    <message>
        <source>Quillcast helps you submit one article to many article directories: it steps through the directory sites in its browser and fills their forms for you.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The maker&apos;s web site (http or https, host and optional port) that serves the site list, the update marker and the download. Default: %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder that holds the site list, the article and the registration details. Default: the program&apos;s folder when writable, else %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DIR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The page Home shows. Default: Quillcast&apos;s built-in start page.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The page Search shows. Default: https://duckduckgo.com/.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected argument: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The maker host must be an http or https address with a host and nothing after it, such as http://127.0.0.1:8080; got &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The data folder must not be empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try &apos;quillcast --help&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the browser&apos;s sandbox cannot run as root. Run Quillcast as an ordinary user, or set QTWEBENGINE_DISABLE_SANDBOX=1 to run it without the sandbox.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot create the data folder %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot use the data folder %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>--%1 must be an http or https address, or the built-in start page; got &quot;%2&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillcast::Countries</name>
    <message>
        <source>United States of America</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>United Kingdom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Canada</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Afghanistan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Albania</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Algeria</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>American Samoa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Andorra</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Angola</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anguilla</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Antarctica</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Antigua &amp; Barbuda</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Argentina</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Armenia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aruba</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Australia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Austria</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Azerbaijan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bahamas</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bahrain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bangladesh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Barbados</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belarus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belgium</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Belize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Benin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bermuda</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bhutan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bolivia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bosnia-Herzegovina</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Botswana</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brazil</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brunei</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bulgaria</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Burkina Faso</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Burundi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cambodia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cameroon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cape Verde</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cayman Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Central Africa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>China</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Colombia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Comoros</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Congo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Congo (Dem. Rep.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cook Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Costa Rica</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Croatia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cuba</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cyprus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Czech Republic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Denmark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Djibouti</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dominica</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dominican Republic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ecuador</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Egypt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Equatorial Guinea</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eritrea</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Estonia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ethiopia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Falkland Islands and dependencies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Faroe Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fiji</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finland</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>France</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>French Guiana</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>French Polynesia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gabon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gambia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Georgia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Germany</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ghana</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gibraltar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Greece</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Greenland</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grenada</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Guadeloupe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Guam</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Guatemala</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Guinea</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Guinea Bissau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Guyana</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Haiti</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Honduras</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hong Kong</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hungary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Iceland</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>India</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Indonesia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Iran</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Iraq</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ireland</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Israel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Italy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ivory Coast</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jamaica</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Japan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jordan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kazakhstan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kenya</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kiribati</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Korea (North)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Korea (South)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kuwait</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kyrgyzstan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Laos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Latvia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lebanon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lesotho</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Liberia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Libya</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Liechtenstein</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lithuania</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Luxembourg</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Macedonia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Madagascar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Malawi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Malaysia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maldives</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mali</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Malta</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marshall Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Martinique</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mauritania</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mauritius</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mexico</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Micronesia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moldova</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monaco</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mongolia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Morocco</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mozambique</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Myanmar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Namibia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nauru</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nepal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Netherlands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Netherlands Antilles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Caledonia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Zealand</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nicaragua</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Niger</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nigeria</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Niue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Norfolk</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Northern Mariana Islands</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Norway</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oman</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pakistan</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Palau</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Palestine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Panama</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Papua New Guinea</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paraguay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Peru</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Philippines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Poland</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Portugal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Puerto Rico</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Qatar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Réunion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Romania</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sahara</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saint Kitts and Nevis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saint Lucia</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saint Pierre &amp; Miquelon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Singapore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>South Africa</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sri Lanka</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>St Vincent &amp; The Grenadines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sweden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switzerland</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>United Arab Emirates</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillcast::Downloads</name>
    <message>
        <source>Save Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading %1…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillcast::Journal</name>
    <message>
        <source>the journal is not open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the journal can only be read</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillcast::LastingSession</name>
    <message>
        <source>the article</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the site list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the registration details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillcast did not close normally last time. Changes that were not saved were kept:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore them? They stay unsaved until you save them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore Unsaved Changes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillcast::MainWindow</name>
    <message>
        <source>Quillcast - Article Dashboard Semi-Autonomous Article Submission Application</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Previous       Site</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Next Site</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Home</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;earch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configure   &amp;Article</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Configure Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>He&amp;lp</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Click here to report a bad site or add a new one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+U: the next site without a submission</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Web page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pages are filled with article changes that are not saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sa&amp;ve Article</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the article</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The end of the list: there is no site after this one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The end of the list: every site after this one has the article.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The start of the list: there is no site before this one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This entry is no web address and cannot be opened: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Site %1 of %2</source>
        <extracomment>The place in the site list. Shown on two rows, split where the numbers stand: &quot;Site 5&quot; above &quot;of 300&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Go:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your place in the site list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opens the address typed in the address box</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The address of the page shown; type one and press Enter to open it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The site&apos;s page, where Quillcast fills in the forms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opens the site before this one in the list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opens the next site in the list; Ctrl+U opens the next site without a submission of the article</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opens the start page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Goes back to the page before</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Goes forward to the page after</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stops loading the page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opens the search page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loads the page again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opens the article and the site list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opens the registration details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shows the help and what Quillcast is</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opens the forum page to report a bad site or add a new one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ends Quillcast, asking first about changes not saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 - %2</source>
        <extracomment>The main window&apos;s caption: the page&apos;s title, then the article&apos;s.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillcast::NetworkFeedSource</name>
    <message>
        <source>Loading the list of directory sites…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillcast::PageDispatcher</name>
    <message>
        <source>An update is available. Would you like to download it now?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New update available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Category chosen by Quillcast: the one you chose at this site last time. Check it before you press Submit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Category chosen by Quillcast: the one you chose most recently at another site. Check it before you press Submit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Category chosen by Quillcast from the article&apos;s keywords and title. Check it before you press Submit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 did not take the pen name “%2”: another author uses it there.

Quillcast will not send that pen name to this site again. Choose another one on the site, or change the pen name in the registration details.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pen name taken</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillcast did not fill this article page of %1 again: after the last fill, the page sent its form by itself, without a press of yours.

Check the page before you send it. Quillcast fills it again once you have clicked or typed in it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page not filled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>summary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>body</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>resource box</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>keywords</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillcast did not fill the article page: the article&apos;s %1 is %2 characters long, and an article page takes at most %3.

Shorten it in the article editor.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Article too long</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sent the sign-up of %1 with your registration details.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filled the sign-up page of %1; it is not sent without your consent and a password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sent the pen name to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sent the login to %1 with your registration details.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The password Quillcast made for %1 cannot be read on this computer, so the login was not sent. It is kept under Accounts in the registration details.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sent the sign-up of %1 with your registration details and a password of its own.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillcast::QtToolkit</name>
    <message>
        <source>Do&amp;n&apos;t Save</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillcast::ReadOnlyFolder</name>
    <message>
        <source>Quillcast cannot write to the data folder %1.

Your article, registration details, site list and journal are shown as they are, but nothing can be saved there: Save &amp; Close is refused, and the journal does not record where the article goes. Give the folder write permission, or start Quillcast with --data-dir and a folder you can write to.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillcast::RecordWindow</name>
    <message>
        <source>Submitted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signed up or logged in only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record of All Articles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Earlier article (text not kept)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Articles:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Article</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Each article: at how many sites it was submitted, refused, only filled in or failed, and how many entries of the site list it has not been submitted to.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Counting the entries each article has left...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Site:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An entry of the site list, or a site&apos;s address: the articles that went there show below.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Articles a&amp;t the site:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The site&apos;s answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Each article that went to the site, where it stands there and since when.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Export All as CSV...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saves every article&apos;s record at every site as a CSV file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Closes the record.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>still being counted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (current article)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Journal key %1…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last event: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No article went to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Articles that went to %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export All as CSV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The record of every article was saved to %1.
Rows written: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The record could not be saved to %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillcast::RegistrationFile</name>
    <message>
        <source>The password could not be protected: no key for protecting it could be found or created.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillcast::RegistrationWindow</name>
    <message>
        <source>Article Directory Registration Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter your registration details in the fields below. This is the information that will be used when you register for a new article directory site.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pen Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>City</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Country</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fax</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By checking the box below, you are agreeing that this software will automatically register you in the quickest possible way at every article directory in the article directory list contained on the Configure Article form. Part of that registration process involves checking a box marked &quot;I agree to the Terms &amp; Conditions&quot;. If you DO NOT want this software to check that box automatically, DO NOT check this box.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I agree to all the Terms &amp;&amp; Conditions agreements at every site on the Article Directory list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save &amp;&amp; Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The saved password cannot be decrypted for this user account (its key is missing, damaged or another one).

Please enter the password again in Configure Account and save. Until then the saved password is kept as it is.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The registration details could not be saved to the file
%1

%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Give each new site a password of its &amp;own</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>At each sign-up page, Quillcast makes a new password for that site, fills it in and keeps it encrypted; the site&apos;s login page then gets it. Sites where you signed up before keep your common password above.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Accounts...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sites with passwords of their own</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lists the sites Quillcast made a password for, to copy one or to export them for a password manager.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillcast::RemovedSitesDialog</name>
    <message>
        <source>Removed Sites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The feed does not add these sites again. Tick those to bring back into the list:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Removed sites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Bring Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Puts the ticked sites back into the list; the feed may add them again</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillcast::SingleInstance</name>
    <message>
        <source>the lock file in the data folder cannot be written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>another copy of Quillcast holds the data folder but does not answer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillcast::SiteAccounts</name>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>and %n more</numerusform>
            <numerusform>and %n more</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n entry of the sites&apos; own passwords could not be read and was set aside in %1.</source>
        <translation>
            <numerusform>%n entry of the sites&apos; own passwords could not be read and was set aside in %1.</numerusform>
            <numerusform>%n entries of the sites&apos; own passwords could not be read and were set aside in %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The password Quillcast made for %n site cannot be read on this computer or user account, which lacks the key it was encrypted with: %1. It is kept as it is.</source>
        <translation>
            <numerusform>The password Quillcast made for %n site cannot be read on this computer or user account, which lacks the key it was encrypted with: %1. It is kept as it is.</numerusform>
            <numerusform>The passwords Quillcast made for %n sites cannot be read on this computer or user account, which lacks the key they were encrypted with: %1. They are kept as they are.</numerusform>
        </translation>
    </message>
    <message>
        <source>Quillcast could not keep a password of its own for %1, so its sign-up page got your common password. %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 took the sign-up: its login pages get the password made for it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 refused the sign-up. Your common password stays the one Quillcast gives there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 refused the sign-up: %2. Your common password stays the one Quillcast gives there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 sent no page in answer to the sign-up (%2). Your common password stays the one Quillcast gives there.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillcast::SiteCheckRun</name>
    <message>
        <source>Checking %1 sites...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check Sites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checked %1 of %2 sites: %3 dead so far.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Cancelled after %n site(s): %1 alive, %2 dead, %3 moved, %4 not a directory.</source>
        <translation>
            <numerusform>Cancelled after %n site: %1 alive, %2 dead, %3 moved, %4 not a directory.</numerusform>
            <numerusform>Cancelled after %n sites: %1 alive, %2 dead, %3 moved, %4 not a directory.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Checked %n site(s): %1 alive, %2 dead, %3 moved, %4 not a directory.</source>
        <translation>
            <numerusform>Checked %n site: %1 alive, %2 dead, %3 moved, %4 not a directory.</numerusform>
            <numerusform>Checked %n sites: %1 alive, %2 dead, %3 moved, %4 not a directory.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>quillcast::SiteJournal</name>
    <message>
        <source>The file %1 is not a submission journal and could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The submission journal was written by a newer version of Quillcast and could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The submission journal is damaged and could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source><byte value="xd"/>
It was kept as %1, and a new journal was started.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The submission journal is in a folder Quillcast cannot write to.<byte value="xd"/>
Its marks are shown, but new events cannot be stored until Quillcast can write to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The submission journal cannot be written (%1).<byte value="xd"/>
Quillcast goes on, but will not record where the article went.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Article?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No site of the list was found dead. Check Sites finds them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Dead Sites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Journal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The journal could not be written to %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Remove the %n dead site(s) from the list?</source>
        <translation>
            <numerusform>Remove the %n dead site from the list?</numerusform>
            <numerusform>Remove the %n dead sites from the list?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n site(s) moved to another host or run no article directory. Remove them too?</source>
        <translation>
            <numerusform>%n site moved to another host or runs no article directory. Remove it too?</numerusform>
            <numerusform>%n sites moved to another host or run no article directory. Remove them too?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The journal of %n site(s) was written to %1.</source>
        <translation>
            <numerusform>The journal of %n site was written to %1.</numerusform>
            <numerusform>The journal of %n sites was written to %1.</numerusform>
        </translation>
    </message>
    <message>
        <source>Exporting the journal...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upgrading the journal...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The submission journal is a file Quillcast cannot write to.<byte value="xd"/>
Its marks are shown, but new events cannot be stored until Quillcast can write to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n site(s) where the article was submitted are kept, though the check found them gone.</source>
        <translation>
            <numerusform>%n site where the article was submitted is kept, though the check found it gone.</numerusform>
            <numerusform>%n sites where the article was submitted are kept, though the check found them gone.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n of the %1 sites checked were found dead. So many usually means the check could not get out (no connection, a proxy or a firewall) rather than that the sites are gone.</source>
        <translation>
            <numerusform>%n of the %1 sites checked was found dead. So many usually means the check could not get out (no connection, a proxy or a firewall) rather than that the sites are gone.</numerusform>
            <numerusform>%n of the %1 sites checked were found dead. So many usually means the check could not get out (no connection, a proxy or a firewall) rather than that the sites are gone.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Remove the %n dead site(s) all the same?</source>
        <translation>
            <numerusform>Remove the %n dead site all the same?</numerusform>
            <numerusform>Remove the %n dead sites all the same?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The article was submitted to %n of the sites the check found dead, moved or with no article directory. Their records stay in the journal, but the list would no longer show them.
Remove these %n site(s) as well?</source>
        <translation>
            <numerusform>The article was submitted to %n of the sites the check found dead, moved or with no article directory. Its record stays in the journal, but the list would no longer show it.
Remove this site as well?</numerusform>
            <numerusform>The article was submitted to %n of the sites the check found dead, moved or with no article directory. Their records stay in the journal, but the list would no longer show them.
Remove these %n sites as well?</numerusform>
        </translation>
    </message>
    <message>
        <source>The title or the body of the article has changed.
Is this a new article?

%1: the corrected article keeps its record of the sites it went to.
%2: a new record is started; the old one stays in the journal.</source>
        <extracomment>%1 and %2 are the captions of the No and Yes buttons, as shown.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillcast::SiteListBox</name>
    <message>
        <source>Site %1 of %2, %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>No site chosen of %n site(s)</source>
        <translation>
            <numerusform>No site chosen of %n site</numerusform>
            <numerusform>No site chosen of %n sites</numerusform>
        </translation>
    </message>
    <message>
        <source>Enter opens the site; Delete removes it from the list.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillcast::SiteMarks</name>
    <message>
        <source>Alive (checked %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not a directory (checked %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moved to %1 (checked %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dead: %1 (checked %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Submitted %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Submission failed %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filled %1, not submitted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signed up %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Logged in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refused %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillcast::SitePasswords</name>
    <message>
        <source>No key for protecting a new password could be found or created.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillcast::StartPage</name>
    <message>
        <source>Configure Article</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save &amp; Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configure Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Site</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Submit one article to many article directories, one site at a time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press %1 and paste your article&apos;s title, summary, body, resource box and keywords. Check that the list of directory sites is not empty; if it is, press %2. Press %3.</source>
        <extracomment>%1, %2 and %3 are the names of buttons: Configure Article, Refresh List, Save &amp; Close.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press %1 and enter the details you register with. Press %2.</source>
        <extracomment>%1 and %2 are the names of buttons: Configure Account, Save &amp; Close.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press %1. Log in, or sign up if you have no account there, and open the site&apos;s article submission page: Quillcast fills in your article.</source>
        <extracomment>%1 is the name of the button Next Site.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the category and pen name, review the page and press the site&apos;s own Submit button. Then press %1.</source>
        <extracomment>%1 is the name of the button Next Site.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillcast::StoredReason</name>
    <message>
        <source>no answer: connection refused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no answer: the connection was closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no answer: unknown host</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no answer: timed out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no page in answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no page in answer (HTTP %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the answer came from another site</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HTTP %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>connection refused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>connection closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>host not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>timed out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TLS failure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>network unavailable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>proxy failure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bad answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>network error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>headers too long</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>redirect to a non-web address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>too many redirects</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not a web address</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillcast::SubmissionRecorder</name>
    <message>
        <source>%1 refused the article.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 refused the article: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 took the article.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filled the article page of %1. Check it, then press Submit.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillcast::WebEngineBrowser</name>
    <message>
        <source>Web page</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
